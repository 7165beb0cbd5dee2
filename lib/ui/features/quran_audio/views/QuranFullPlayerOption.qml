import QtQuick
import Miqvera

// One of the full player's options: an icon above a small label, in the
// accent while the option is on.
Item {
    id: root

    property string icon
    property string label
    property bool active: false
    readonly property color tint: active ? "#B0E8D3" : Qt.rgba(1, 1, 1, 0.6)
    signal tapped()

    width: 80
    height: 56
    Accessible.role: Accessible.Button
    Accessible.name: label

    Column {
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            size: 24
            color: root.tint
        }
        AppText {
            objectName: "optionLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            style: AppTypography.base(500, 11)
            color: root.tint
        }
    }
    TapHandler {
        onTapped: root.tapped()
    }
}
