import QtQuick
import Miqvera

// The sleep timer's lengths, the chosen one checked, and "Turn off" while
// a timer runs.
QuranFullPlayerSheet {
    id: root
    objectName: "quranFullPlayerSleepSheet"

    property QuranFullPlayerModel model

    title: "Sleep timer"

    Repeater {
        model: root.model ? root.model.sleepOptions : []
        QuranFullPlayerSheetRow {
            required property var modelData
            objectName: "sleepRow_" + modelData.minutes
            width: root.width
            label: modelData.label
            checked: modelData.checked
            onTapped: {
                PhoneNavigator.closeModalOf(root)
                root.model.startSleepTimer(modelData.minutes)
            }
        }
    }
    QuranFullPlayerSheetRow {
        objectName: "sleepTurnOff"
        visible: !!root.model && root.model.sleepActive
        label: "Turn off"
        onTapped: {
            PhoneNavigator.closeModalOf(root)
            root.model.cancelSleepTimer()
        }
    }
}
