import QtQuick
import Miqvera

// The face of AppDialog: the title, the content and a right-aligned row of
// actions on the card colour. Content meant as the dialog's text should be
// an AppText in bodyMedium and textSecondary, the dialog's default style.
Rectangle {
    id: root

    property string title
    property Item content
    property list<Item> actions

    radius: 20
    color: Theme.colors.backgroundCard
    implicitWidth: Math.max(titleText.implicitWidth, contentSlot.implicitWidth, actionRow.implicitWidth) + 40
    implicitHeight: column.implicitHeight + 40

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 0

        AppText {
            id: titleText
            objectName: "dialogTitle"
            width: parent.width
            text: root.title
            style: AppTypography.headlineSmall
            color: Theme.colors.textPrimary
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 12 }
        Item {
            id: contentSlot
            width: parent.width
            implicitWidth: root.content ? root.content.implicitWidth : 0
            height: root.content ? root.content.height : 0
            children: root.content ? [root.content] : []
        }
        Item { width: 1; height: 20; visible: root.actions.length > 0 }
        Item {
            width: parent.width
            height: actionRow.implicitHeight
            visible: root.actions.length > 0
            Row {
                id: actionRow
                anchors.right: parent.right
                spacing: 8
                children: root.actions
            }
        }
    }
}
