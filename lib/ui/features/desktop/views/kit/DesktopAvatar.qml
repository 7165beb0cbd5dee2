import QtQuick
import Miqvera

// A round avatar: the profile picture when it loaded over https, else the
// initial of the display name on a soft highlight.
DesktopAvatarBase {
    id: root

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: Theme.desktopPalette.highlightSoft
        border.width: 1
        border.color: Theme.desktopPalette.highlight
        clip: true

        AppText {
            objectName: "avatarInitial"
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            text: root.initial
            style: DesktopType.sans(root.size * 0.42, 600)
            color: Theme.desktopPalette.highlight
        }
    }
    // The loader hands the picture already cut to a circle.
    Image {
        id: picture
        objectName: "avatarPicture"
        anchors.fill: parent
        anchors.margins: 1
        visible: status === Image.Ready
        source: root.pictureSource
        sourceSize: Qt.size(Math.ceil(root.size), Math.ceil(root.size))
        fillMode: Image.PreserveAspectCrop
        smooth: true
    }
}
