import QtQuick
import Miqvera

// The head of an option section: its icon in the primary colour and its title.
Row {
    id: root

    property string icon
    property string title

    spacing: 8
    AppIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 20
        color: Theme.colors.primary
    }
    AppText {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        style: AppTypography.base(600, 16)
        color: Theme.colors.textPrimary
    }
}
