import QtQuick
import Miqvera

// Deletes a category the user made; its bookmarks move to Favorites.
AppDialogPanel {
    id: root
    objectName: "bookmarkDeleteDialog"

    required property var viewModel
    required property int row

    implicitWidth: 320
    content: AppText {
        width: parent ? parent.width : 280
        wrapMode: Text.Wrap
        text: "Bookmarks in this category will move to Favorites."
        style: AppTypography.bodyMedium
        color: Theme.colors.textSecondary
    }
    actions: [
        TasbihTextButton {
            objectName: "bookmarkDialogCancel"
            label: "Cancel"
            onPressed: PhoneNavigator.closeModalOf(root)
        },
        TasbihTextButton {
            objectName: "bookmarkDialogDelete"
            label: "Delete"
            color: "#E53935"
            weight: 600
            onPressed: root.viewModel.remove(root.row, root)
        }
    ]
}
