import QtQuick
import QtQuick.Controls
import Miqvera

// Adds or edits a dhikr item; its form holds the fields, the checks and the
// save.
AppDialogPanel {
    id: root
    objectName: "tasbihItemDialog"

    required property var form

    implicitWidth: 342
    title: form.title
    Component.onCompleted: form.dialog = root

    content: Flickable {
        width: parent ? parent.width : 300
        height: Math.min(fields.implicitHeight, 520)
        contentHeight: fields.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: fields
            width: parent.width
            spacing: 14

            TasbihFormField {
                objectName: "nameField"
                width: parent.width
                label: "Name"
                hint: root.form.nameHint
                text: root.form.name
                error: root.form.nameError
                onEdited: (text) => root.form.name = text
            }
            TasbihFormField {
                objectName: "arabicField"
                width: parent.width
                label: "Arabic Text (Optional)"
                hint: "e.g., سبحان الله"
                text: root.form.arabicText
                onEdited: (text) => root.form.arabicText = text
            }
            TasbihFormField {
                objectName: "englishField"
                width: parent.width
                label: "English Translation (Optional)"
                hint: "e.g., Glory be to Allah"
                text: root.form.englishText
                onEdited: (text) => root.form.englishText = text
            }
            TasbihChoiceField {
                objectName: "categoryField"
                width: parent.width
                label: "Category"
                choices: root.form.categoryNames
                currentIndex: root.form.categoryIndex
                error: root.form.categoryError
                onChosen: (index) => root.form.categoryIndex = index
            }
            TasbihFormField {
                objectName: "targetField"
                width: parent.width
                label: "Target Count"
                hint: "33"
                numeric: true
                text: root.form.targetText
                error: root.form.targetError
                onEdited: (text) => root.form.targetText = text
            }
            TasbihFormField {
                objectName: "descriptionField"
                width: parent.width
                label: "Description (Optional)"
                hint: root.form.descriptionHint
                twoLines: true
                text: root.form.description
                onEdited: (text) => root.form.description = text
            }
        }
    }
    actions: [
        TasbihTextButton {
            objectName: "dialogCancelButton"
            label: "Cancel"
            enabled: !root.form.saving
            onPressed: PhoneNavigator.closeModalOf(root)
        },
        AppButton {
            objectName: "dialogSaveButton"
            label: root.form.mainLabel
            size: AppButtonSize.Medium
            loading: root.form.saving
            onPressed: root.form.save()
        }
    ]
}
