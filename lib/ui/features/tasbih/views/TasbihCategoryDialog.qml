import QtQuick
import QtQuick.Controls
import Miqvera

// Adds or edits a category; its form holds the fields, the icon choice, the
// check and the save.
AppDialogPanel {
    id: root
    objectName: "tasbihCategoryDialog"

    required property var form

    implicitWidth: 342
    title: form.title
    Component.onCompleted: form.dialog = root

    content: Column {
        width: parent ? parent.width : 300
        spacing: 14

        TasbihFormField {
            objectName: "nameField"
            width: parent.width
            label: "Category Name"
            hint: "e.g., After Fajr"
            text: root.form.name
            error: root.form.nameError
            onEdited: (text) => root.form.name = text
        }
        TasbihFormField {
            objectName: "descriptionField"
            width: parent.width
            label: "Description (Optional)"
            hint: "e.g., Dhikr to recite after Fajr"
            twoLines: true
            text: root.form.description
            onEdited: (text) => root.form.description = text
        }
        TasbihChoiceField {
            objectName: "iconField"
            width: parent.width
            label: "Icon"
            choices: root.form.iconChoices
            currentIndex: root.form.iconIndex
            glyphOf: (choice) => choice.key
            textOf: (choice) => choice.label
            onChosen: (index) => root.form.iconIndex = index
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
