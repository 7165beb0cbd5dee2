import QtQuick
import Miqvera

// One member: the shown name (tap to rename), the role, the admin menu,
// today's marks and the contact buttons.
AppCard {
    id: root

    required property FamilyMemberCardModel card
    signal menuChosen(string item)

    padding: 0

    Column {
        id: body
        width: root.width

        AppListTile {
            id: tileRow
            objectName: "memberTile"
            width: body.width
            title: root.card ? root.card.title : ""
            subtitle: root.card ? root.card.subtitle : ""
            leading: AppIcon {
                name: root.card && root.card.isAdminRole ? "shield_rounded" : "person_rounded"
                color: Theme.colors.primary
            }
            // Room for the menu, which lies above the row so that its tap is
            // not the row's (rename).
            trailing: Item {
                width: root.card && root.card.menuItems.length > 0 ? 40 : 0
                height: 40
            }
            onTap: if (root.card) root.card.openRename()
        }
        TodayStatusRow {
            objectName: "memberStatus"
            x: 16
            width: body.width - 32
            cells: root.card ? root.card.statusCells : []
        }
        Item { width: 1; height: 12 }
        ContactActionButtons {
            x: 16
            width: body.width - 32
            actions: root.card ? root.card.actions : null
        }
        Item { width: 1; height: 16 }
    }

    FamilyMenuButton {
        objectName: "memberMenu"
        visible: root.card !== null && root.card.menuItems.length > 0
        x: root.width - 12 - width
        y: tileRow.y + (tileRow.height - height) / 2
        items: root.card ? root.card.menuItems : []
        onChosen: item => root.menuChosen(item)
    }

    Component.onCompleted: if (root.card) root.card.start()
}
