import QtQuick
import Miqvera

// The ready-made confirmation that AppDialog::confirm opens: finished
// reports true only for the confirm button.
AppDialog {
    id: root
    objectName: "confirmDialog"

    property string message
    property string confirmLabel
    property string cancelLabel: "Cancel"
    property bool destructive: false
    property bool confirmed: false

    signal finished(bool confirmed)

    content: AppText {
        objectName: "confirmMessage"
        width: parent ? parent.width : implicitWidth
        text: root.message
        style: AppTypography.bodyMedium
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
    }
    actions: [
        AppButton {
            objectName: "cancelButton"
            label: root.cancelLabel
            variant: AppButtonVariant.Text
            size: AppButtonSize.Medium
            onPressed: root.close()
        },
        AppButton {
            objectName: "confirmButton"
            label: root.confirmLabel
            variant: root.destructive ? AppButtonVariant.Secondary : AppButtonVariant.Primary
            size: AppButtonSize.Medium
            onPressed: {
                root.confirmed = true
                root.close()
            }
        }
    ]

    onClosed: finished(confirmed)
}
