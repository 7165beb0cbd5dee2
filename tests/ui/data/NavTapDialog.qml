// A dialog whose button closes it, as the application's dialogs do.
import QtQuick
import Miqvera

Rectangle {
    id: root
    objectName: "navTapDialog"
    implicitWidth: 240
    implicitHeight: 160
    color: "white"
    AppButton {
        objectName: "navTapClose"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        label: "Close"
        onPressed: PhoneNavigator.closeModalOf(root, true)
    }
}
