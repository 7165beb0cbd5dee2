import QtQuick
import Miqvera

// A page's loading state: a spinner in the middle.
Item {
    implicitWidth: 36
    implicitHeight: 36

    AppSpinner {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        strokeWidth: 2.4
        color: Theme.colors.primary
    }
}
