import QtQuick
import QtQuick.Controls
import Miqvera

// The reader's go-to-page dialog: a page number, checked by the model; a
// wrong one leaves the dialog open under the model's snack bar.
AppDialogPanel {
    id: root
    objectName: "tafsirGoToPageDialog"

    property TafsirPdfModel model
    property string initialText

    implicitWidth: 320
    title: "Go to Page"
    content: TextField {
        id: field
        objectName: "tafsirGoToPageField"
        width: parent ? parent.width : 280
        text: root.initialText
        placeholderText: root.model ? root.model.goToHint : ""
        placeholderTextColor: Theme.colors.textTertiary
        inputMethodHints: Qt.ImhDigitsOnly
        focus: true
        color: Theme.colors.textPrimary
        font.family: AppFonts.poppins
        font.pixelSize: 16
        background: Rectangle {
            radius: 8
            color: "transparent"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Theme.colors.primary : Theme.colors.textTertiary
        }
        Component.onCompleted: forceActiveFocus()
        onAccepted: root.model.submitGoToPage(field.text, root)
    }

    actions: [
        TasbihTextButton {
            objectName: "tafsirGoToPageCancel"
            label: "Cancel"
            color: Theme.colors.textTertiary
            onPressed: PhoneNavigator.closeModalOf(root)
        },
        TasbihTextButton {
            objectName: "tafsirGoToPageGo"
            label: "Go"
            color: Theme.colors.primary
            weight: 600
            onPressed: root.model.submitGoToPage(field.text, root)
        }
    ]
}
