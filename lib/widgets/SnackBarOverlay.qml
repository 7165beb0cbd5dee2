import QtQuick
import Miqvera

// The message bar at the bottom of the window.
Item {
    anchors.fill: parent
    z: 999

    Rectangle {
        objectName: "snackBar"
        visible: SnackBarService.visible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: label.implicitHeight + 28
        color: SnackBarService.color

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 32
            text: SnackBarService.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 14
        }
    }
}
