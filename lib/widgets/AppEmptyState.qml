import QtQuick
import Miqvera

// What a list shows when it has nothing: an icon, a title, a message and,
// when given, an action (an AppButton).
Item {
    id: root

    property string title
    property string message
    property string icon
    property Item action

    implicitWidth: column.implicitWidth + 40
    implicitHeight: column.implicitHeight + 40

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(root.width - 40, Math.max(titleText.implicitWidth, messageText.implicitWidth, 48))

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            size: 48
            color: Theme.colors.textTertiary
        }
        Item { width: 1; height: 16 }
        AppText {
            id: titleText
            objectName: "emptyStateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            style: AppTypography.titleLarge
            color: Theme.colors.textPrimary
        }
        Item { width: 1; height: 8 }
        AppText {
            id: messageText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.message
            style: AppTypography.bodyMedium
            color: Theme.colors.textSecondary
        }
        Item { width: 1; height: 20; visible: root.action !== null }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.action !== null
            width: root.action ? root.action.width : 0
            height: root.action ? root.action.height : 0
            children: root.action ? [root.action] : []
        }
    }
}
