import QtQuick
import Miqvera

// A value over its label, with an icon or a picture before the value.
Column {
    id: stat

    property string value
    property string label
    property string icon
    // A picture's file, or empty.
    property url image
    property color iconColor: Theme.colors.primary

    spacing: 2

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5
        Image {
            visible: stat.image.toString().length > 0
            width: 16
            height: 16
            sourceSize: Qt.size(32, 32)
            source: stat.image
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            visible: stat.icon.length > 0
            name: stat.icon
            size: 16
            color: stat.iconColor
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            text: stat.value
            style: AppTypography.base(700, 18)
            color: Theme.colors.textPrimary
        }
    }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: stat.label
        style: AppTypography.base(500, 11)
        color: Theme.colors.textTertiary
    }
}
