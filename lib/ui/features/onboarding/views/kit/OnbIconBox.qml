import QtQuick
import Miqvera

// An icon on a translucent square tile.
Rectangle {
    property string icon
    property real size: 40

    width: size
    height: size
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.14)

    AppIcon {
        anchors.centerIn: parent
        name: parent.icon
        size: parent.size / 2
        color: "white"
    }
}
