import QtQuick
import Miqvera

// "Call" and "Message" side by side, equal widths, always enabled.
Row {
    id: root

    property ContactActions actions

    spacing: 12

    AppButton {
        objectName: "contactCall"
        width: (root.width - root.spacing) / 2
        label: "Call"
        icon: "call"
        variant: AppButtonVariant.Secondary
        size: AppButtonSize.Small
        onPressed: if (root.actions) root.actions.call()
    }
    AppButton {
        objectName: "contactMessage"
        width: (root.width - root.spacing) / 2
        label: "Message"
        icon: "chat"
        variant: AppButtonVariant.Secondary
        size: AppButtonSize.Small
        onPressed: if (root.actions) root.actions.message()
    }
}
