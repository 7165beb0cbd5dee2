import QtQuick
import Miqvera

// The face of AppDialog: the title, the content and a right-aligned row of
// actions on the card colour; actions too wide for one row (long labels, a
// large text size on a small phone) stand one above the other instead.
// Content meant as the dialog's text should be an AppText in bodyMedium and
// textSecondary, the dialog's default style.
Rectangle {
    id: root

    property string title
    property Item content
    property list<Item> actions

    radius: 20
    color: Theme.colors.backgroundCard
    implicitWidth: Math.max(titleText.implicitWidth, contentSlot.implicitWidth, actionSlot.rowWidth) + 40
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
            id: actionSlot
            // The actions side by side, from their own widths alone, so that
            // the panel's width never waits on how they are laid out.
            readonly property real rowWidth: {
                let sum = 0
                for (let i = 0; i < root.actions.length; ++i)
                    sum += root.actions[i].implicitWidth + (i > 0 ? actionGrid.columnSpacing : 0)
                return sum
            }
            width: parent.width
            height: actionGrid.implicitHeight
            visible: root.actions.length > 0
            Grid {
                id: actionGrid
                objectName: "dialogActions"
                anchors.right: parent.right
                columns: actionSlot.rowWidth > actionSlot.width + 0.5 ? 1 : Math.max(1, root.actions.length)
                columnSpacing: 8
                rowSpacing: 4
                horizontalItemAlignment: Grid.AlignRight
                children: root.actions
            }
        }
    }
}
