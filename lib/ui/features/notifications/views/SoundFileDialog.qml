import QtQuick
import QtQuick.Dialogs
// Unused here, but the dialog's own view (where the system offers no native
// one) needs it the moment it opens, and without it Qt crashes as it opens.
// Importing it makes a missing module fail this file's load instead, which
// the screen reports rather than opening the dialog.
import Qt.labs.folderlistmodel

// The file dialog the Notifications screen picks an azan sound with, in an
// item so that a Loader can make it.
Item {
    id: root

    property alias nameFilters: dialog.nameFilters
    readonly property alias shown: dialog.visible

    signal picked(url file)
    signal dismissed()

    function open() { dialog.open() }
    function reject() { dialog.reject() }

    FileDialog {
        id: dialog
        title: "Choose an azan sound"
        onAccepted: root.picked(selectedFile)
        onRejected: root.dismissed()
    }
}
