import QtQuick
import Miqvera

// A row of a full player sheet: a label and, when checked, a check mark.
Item {
    id: root

    property string label
    property bool checked: false
    signal tapped()

    width: parent ? parent.width : 0
    height: visible ? 52 : 0
    Accessible.role: Accessible.Button
    Accessible.name: label

    AppText {
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        style: AppTypography.base(root.checked ? 600 : 400, 15)
        color: root.checked ? "#B0E8D3" : "white"
    }
    AppIcon {
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        visible: root.checked
        name: "check"
        size: 22
        color: "#B0E8D3"
    }
    TapHandler {
        onTapped: root.tapped()
    }
}
