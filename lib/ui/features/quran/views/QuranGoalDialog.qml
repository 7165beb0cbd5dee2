import QtQuick
import QtQuick.Controls
import Miqvera

// Asks for the daily goal: "Save" closes with a whole number in 1..100 and
// otherwise stays open; "Cancel", a tap outside or back close with none.
AppDialogPanel {
    id: root
    objectName: "quranGoalDialog"

    property int goal: 10

    implicitWidth: 342
    title: "Daily reading goal"
    content: Column {
        width: parent ? parent.width : 302
        spacing: 6
        AppText {
            text: "Ayahs per day (1–100)"
            style: AppTypography.base(600, 12)
            color: Theme.colors.textSecondary
        }
        TextField {
            id: field
            objectName: "quranGoalField"
            width: parent.width
            text: String(root.goal)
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
            onAccepted: root.save()
        }
    }
    QuranGoalInput { id: input }

    function save() {
        const goal = input.goalOf(field.text)
        if (goal > 0)
            PhoneNavigator.closeModalOf(root, goal)
    }

    actions: [
        AppButton {
            objectName: "quranGoalCancel"
            label: "Cancel"
            variant: AppButtonVariant.Text
            size: AppButtonSize.Medium
            onPressed: PhoneNavigator.closeModalOf(root, undefined)
        },
        AppButton {
            objectName: "quranGoalSave"
            label: "Save"
            variant: AppButtonVariant.Text
            size: AppButtonSize.Medium
            onPressed: root.save()
        }
    ]
}
