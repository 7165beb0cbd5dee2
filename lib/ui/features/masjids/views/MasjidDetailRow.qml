import QtQuick
import Miqvera

// A line of the details sheet: the icon on a tinted square, the label over
// the value.
Row {
    id: root

    property string icon
    property string label
    property string value
    property color tint

    spacing: 12

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 12
        color: Qt.alpha(root.tint, 0.12)
        AppIcon {
            anchors.centerIn: parent
            name: root.icon
            size: 20
            color: root.tint
        }
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            text: root.label
            style: AppTypography.base(500, 12)
            color: Theme.colors.textTertiary
        }
        AppText {
            objectName: root.objectName + "Value"
            text: root.value
            style: AppTypography.base(600, 15)
            color: Theme.colors.textPrimary
        }
    }
}
