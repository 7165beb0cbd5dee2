import QtQuick
import QtQuick.Controls
import Miqvera

// Stands in for the phone's contact picker: the number typed here is the
// one chosen; "Cancel" chooses none.
AppDialogPanel {
    id: root
    objectName: "contactNumberDialog"

    implicitWidth: 320
    title: "Phone number"
    content: TextField {
        id: field
        objectName: "contactNumberField"
        width: parent ? parent.width : 280
        placeholderText: "e.g. +94 77 123 4567"
        placeholderTextColor: Theme.colors.textTertiary
        inputMethodHints: Qt.ImhDialableCharactersOnly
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
        Component.onCompleted: forceActiveFocus()
        onAccepted: PhoneNavigator.closeModalOf(root, field.text)
    }

    actions: [
        AppButton {
            objectName: "contactNumberCancel"
            label: "Cancel"
            variant: AppButtonVariant.Text
            size: AppButtonSize.Medium
            onPressed: PhoneNavigator.closeModalOf(root, undefined)
        },
        AppButton {
            objectName: "contactNumberUse"
            label: "Use"
            variant: AppButtonVariant.Primary
            size: AppButtonSize.Medium
            onPressed: PhoneNavigator.closeModalOf(root, field.text)
        }
    ]
}
