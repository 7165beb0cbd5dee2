import QtQuick
import QtQuick.Controls
import Miqvera

// Names a new category; "Create" with a blank name does nothing.
AppDialogPanel {
    id: root
    objectName: "bookmarkAddDialog"

    required property var viewModel

    implicitWidth: 320
    title: "New Category"
    content: TextField {
        id: field
        objectName: "bookmarkCategoryNameField"
        width: parent ? parent.width : 280
        placeholderText: "Category name..."
        placeholderTextColor: Theme.colors.textTertiary
        color: Theme.colors.textPrimary
        font.family: AppFonts.poppins
        font.pixelSize: 15
        focus: true
        background: Rectangle {
            radius: 10
            color: Qt.alpha(Theme.colors.textTertiary, 0.08)
            border.width: 1
            border.color: field.activeFocus ? Theme.colors.primary : Qt.alpha(Theme.colors.textTertiary, 0.3)
        }
    }
    actions: [
        TasbihTextButton {
            objectName: "bookmarkDialogCancel"
            label: "Cancel"
            onPressed: PhoneNavigator.closeModalOf(root)
        },
        AppButton {
            objectName: "bookmarkDialogCreate"
            label: "Create"
            size: AppButtonSize.Medium
            onPressed: root.viewModel.create(field.text, root)
        }
    ]
}
