import QtQuick
import Miqvera

// A small label on a translucent pill.
Rectangle {
    property alias text: label.text

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 12
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.14)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.18)

    AppText {
        id: label
        anchors.centerIn: parent
        style: AppTypography.base(600, 12)
        color: "white"
    }
}
