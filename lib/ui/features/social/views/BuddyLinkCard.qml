import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// One buddy: the name (tap to rename), the date of the link, the remove
// button and the contact buttons.
AppCard {
    id: root

    // Null for a moment when a reload replaces the cards.
    required property BuddyLinkCardModel card
    signal removeRequested()

    padding: 0

    Column {
        width: parent ? parent.width : 0

        AppListTile {
            id: tileRow
            objectName: "buddyTile"
            width: parent.width
            title: root.card ? root.card.title : ""
            subtitle: root.card ? root.card.subtitle : ""
            leading: AppIcon {
                name: "handshake"
                color: Theme.colors.primary
            }
            // Room for the remove button, which lies above the row so
            // that its tap is not the row's (rename).
            trailing: Item {
                width: 40
                height: 40
            }
            onTap: if (root.card) root.card.openRename()
        }
        ContactActionButtons {
            x: 16
            width: parent.width - 32
            actions: root.card ? root.card.actions : null
        }
        Item { width: 1; height: 16 }
    }

    Item {
        objectName: "removeBuddy"
        x: parent.width - 16 - width
        y: tileRow.y + (tileRow.height - height) / 2
        width: 40
        height: 40
        Controls.ToolTip.visible: removeHover.hovered
        Controls.ToolTip.text: "Remove buddy"
        Controls.ToolTip.delay: 500
        AppIcon {
            anchors.centerIn: parent
            name: "link_off"
            color: Theme.colors.textTertiary
        }
        HoverHandler { id: removeHover }
        TapHandler { onTapped: root.removeRequested() }
    }

    Component.onCompleted: if (root.card) root.card.start()
}
