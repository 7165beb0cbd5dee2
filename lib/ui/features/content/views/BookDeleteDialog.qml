import QtQuick
import Miqvera

// Asks before a downloaded volume's file goes; answers true for "Delete".
AppDialogPanel {
    id: root
    objectName: "bookDeleteDialog"

    title: "Delete Book?"
    implicitWidth: 320
    content: AppText {
        width: root.width - 40
        wrapMode: Text.Wrap
        text: "This will remove the file from your device."
        style: AppTypography.bodyMedium
        color: Theme.colors.textSecondary
    }
    actions: [
        TasbihTextButton {
            objectName: "bookDeleteCancel"
            label: "Cancel"
            onPressed: PhoneNavigator.closeModalOf(root, false)
        },
        TasbihTextButton {
            objectName: "bookDeleteConfirm"
            label: "Delete"
            color: "#C62828"
            weight: 600
            onPressed: PhoneNavigator.closeModalOf(root, true)
        }
    ]
}
