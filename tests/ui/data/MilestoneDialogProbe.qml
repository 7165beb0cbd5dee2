import QtQuick
import Miqvera

// The milestone dialog over a dimmed page, as the dialog host shows it.
Rectangle {
    property alias days: dialog.days
    readonly property alias dialog: dialog

    implicitWidth: 560
    implicitHeight: dialog.implicitHeight + 80
    color: Qt.darker(Theme.desktopPalette.base, 1.6)

    SupportMilestoneDialog {
        id: dialog
        anchors.centerIn: parent
        width: 440
        height: implicitHeight
    }
}
