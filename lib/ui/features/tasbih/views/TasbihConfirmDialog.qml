import QtQuick
import Miqvera

// Asks before a delete: true for "Delete", false for "Cancel"; a tap outside
// answers nothing.
AppDialogPanel {
    id: root
    objectName: "tasbihConfirmDialog"

    property string message

    implicitWidth: 342
    content: AppText {
        objectName: "confirmMessage"
        width: parent ? parent.width : implicitWidth
        text: root.message
        textFormat: Text.PlainText
        style: AppTypography.bodyMedium
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }
    actions: [
        TasbihTextButton {
            objectName: "confirmCancelButton"
            label: "Cancel"
            onPressed: PhoneNavigator.closeModalOf(root, false)
        },
        TasbihTextButton {
            objectName: "confirmDeleteButton"
            label: "Delete"
            color: Theme.colors.error
            weight: 600
            onPressed: PhoneNavigator.closeModalOf(root, true)
        }
    ]
}
