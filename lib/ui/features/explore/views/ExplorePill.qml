import QtQuick
import Miqvera

// A translucent pill of the Explore header: an icon, a word, or both.
Item {
    id: root

    property string icon
    property string label

    signal tapped()

    width: visible ? content.implicitWidth + 20 : 0
    height: 34
    Accessible.role: Accessible.Button
    Accessible.name: label.length > 0 ? label : icon

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, tap.pressed ? 0.3 : 0.18)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.2)
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon.length > 0
            name: root.icon
            size: 18
            color: "white"
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.label.length > 0
            text: root.label
            style: AppTypography.base(600, 13)
            color: "white"
        }
    }
    TapHandler {
        id: tap
        onTapped: root.tapped()
    }
}
