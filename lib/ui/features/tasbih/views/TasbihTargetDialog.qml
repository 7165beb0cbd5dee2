import QtQuick
import QtQuick.Controls
import Miqvera

// "Set Target": "Set" closes with the text as typed (the counter decides
// whether it is a target), "Cancel", a tap outside or back with none.
AppDialogPanel {
    id: root
    objectName: "tasbihTargetDialog"

    property string text

    implicitWidth: 320
    title: "Set Target"
    content: TextField {
        id: field
        objectName: "tasbihTargetField"
        width: parent ? parent.width : 280
        text: root.text
        placeholderText: "Enter target count"
        placeholderTextColor: Theme.colors.textTertiary
        inputMethodHints: Qt.ImhDigitsOnly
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
            objectName: "tasbihTargetCancel"
            label: "Cancel"
            variant: AppButtonVariant.Text
            size: AppButtonSize.Medium
            onPressed: PhoneNavigator.closeModalOf(root, undefined)
        },
        AppButton {
            objectName: "tasbihTargetSet"
            label: "Set"
            variant: AppButtonVariant.Text
            size: AppButtonSize.Medium
            onPressed: PhoneNavigator.closeModalOf(root, field.text)
        }
    ]
}
