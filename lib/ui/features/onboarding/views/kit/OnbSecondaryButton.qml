import QtQuick
import Miqvera

// The translucent pill beside the primary one.
OnbPill {
    id: root

    property string label

    height: 50
    fill: Qt.rgba(1, 1, 1, 0.10)
    pressedFill: Qt.rgba(1, 1, 1, 0.18)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.30)
    Accessible.name: label

    AppText {
        anchors.centerIn: parent
        text: root.label
        style: AppTypography.base(600, 15)
        color: "white"
    }
}
