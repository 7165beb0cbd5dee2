import QtQuick
import QtQuick.Controls
import Miqvera

// One text field under a title: the confirm button closes with the text as
// typed, "Cancel" with none. Words start with a capital as they are typed.
AppDialogPanel {
    id: root
    objectName: "familyTextDialog"

    property string initialText
    property string hint
    property string confirmLabel: "Save"

    implicitWidth: 320
    content: TextField {
        id: field
        objectName: "familyTextField"
        width: parent ? parent.width : 280
        text: root.initialText
        placeholderText: root.hint
        placeholderTextColor: Theme.colors.textTertiary
        inputMethodHints: Qt.ImhNoPredictiveText
        focus: true
        color: Theme.colors.textPrimary
        font.family: AppFonts.poppins
        font.pixelSize: 16
        leftPadding: 0
        rightPadding: 0
        background: Item {
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: field.activeFocus ? 2 : 1
                color: field.activeFocus ? Theme.colors.primary : Qt.alpha(Theme.colors.primary, 0.6)
            }
        }
        onTextEdited: {
            const capitalised = text.replace(/(^|\s)(\p{Ll})/gu, (m, space, letter) => space + letter.toUpperCase())
            if (capitalised !== text) {
                const at = cursorPosition
                text = capitalised
                cursorPosition = at
            }
        }
        Component.onCompleted: forceActiveFocus()
        onAccepted: PhoneNavigator.closeModalOf(root, field.text)
    }

    actions: [
        AppButton {
            objectName: "familyTextCancel"
            label: "Cancel"
            variant: AppButtonVariant.Text
            size: AppButtonSize.Medium
            onPressed: PhoneNavigator.closeModalOf(root, undefined)
        },
        AppButton {
            objectName: "familyTextConfirm"
            label: root.confirmLabel
            variant: AppButtonVariant.Primary
            size: AppButtonSize.Medium
            onPressed: PhoneNavigator.closeModalOf(root, field.text)
        }
    ]
}
