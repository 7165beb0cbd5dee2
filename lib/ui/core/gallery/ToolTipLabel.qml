import QtQuick
import Miqvera

// The name of a theme chip, under it while the pointer is over it.
Rectangle {
    property alias text: label.text

    y: parent.height + 6
    anchors.horizontalCenter: parent.horizontalCenter
    width: label.implicitWidth + 12
    height: label.implicitHeight + 6
    radius: 4
    color: "#EEF2EC"
    z: 10

    AppText {
        id: label
        anchors.centerIn: parent
        style: AppTypography.labelSmall
        color: "#101412"
    }
}
