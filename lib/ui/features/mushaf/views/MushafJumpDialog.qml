import QtQuick
import QtQuick.Controls
import Miqvera

// "Jump to page": "Go" closes with a page of the mushaf and otherwise stays
// open; "Cancel", a tap outside or back close with none.
AppDialogPanel {
    id: root
    objectName: "mushafJumpDialog"

    property int page: 1

    implicitWidth: 342
    title: "Jump to page"
    content: Column {
        width: parent ? parent.width : 302
        spacing: 6
        AppText {
            text: "Page (1–604)"
            style: AppTypography.base(600, 12)
            color: Theme.colors.textSecondary
        }
        TextField {
            id: field
            objectName: "mushafJumpField"
            width: parent.width
            text: String(root.page)
            inputMethodHints: Qt.ImhDigitsOnly
            focus: true
            color: Theme.colors.textPrimary
            font.family: AppFonts.poppins
            font.pixelSize: 15
            padding: 12
            background: Rectangle {
                radius: 12
                color: Qt.alpha(Theme.colors.textPrimary, 0.04)
                border.width: 1
                border.color: field.activeFocus ? Theme.colors.primary : Qt.alpha(Theme.colors.textPrimary, 0.15)
            }
            Component.onCompleted: forceActiveFocus()
            onAccepted: root.go()
        }
    }
    MushafJumpInput { id: input }

    function go() {
        const page = input.pageOf(field.text)
        if (page > 0)
            PhoneNavigator.closeModalOf(root, page)
    }

    actions: [
        AppButton {
            objectName: "mushafJumpCancel"
            label: "Cancel"
            variant: AppButtonVariant.Text
            size: AppButtonSize.Medium
            onPressed: PhoneNavigator.closeModalOf(root, undefined)
        },
        AppButton {
            objectName: "mushafJumpGo"
            label: "Go"
            variant: AppButtonVariant.Text
            size: AppButtonSize.Medium
            onPressed: root.go()
        }
    ]
}
