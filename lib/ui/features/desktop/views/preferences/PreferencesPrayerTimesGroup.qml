import QtQuick
import Miqvera

// How prayer times are computed and written: the method and Asr school (or
// Sri Lanka's official timetable), minute shifts and the clock format.
PreferencesGroup {
    id: root

    property PreferencesModel page
    property PreferencesPlaceActions actions

    title: "Prayer times"

    PreferencesRow {
        objectName: "timetableRow"
        visible: root.actions.usesTimetable
        divided: false
        glyph: "compass"
        title: "ACJU timetable"
        subtitle: "Sri Lanka uses the official timetable for your district, so there is no calculation method to choose."
    }
    PreferencesButtonRow {
        objectName: "methodRow"
        visible: !root.actions.usesTimetable
        divided: false
        glyph: "compass"
        title: "Calculation method"
        subtitle: root.actions.methodName
        buttonLabel: "Change"
        buttonName: "changeMethodButton"
        actionEnabled: root.actions.methodChangeEnabled
        onActivated: root.actions.changeMethod()
    }
    PreferencesRow {
        objectName: "asrRow"
        visible: !root.actions.usesTimetable
        glyph: "sun"
        title: "Asr time"
        subtitle: "Hanafi begins Asr later, when a shadow is twice as long."

        DesktopSegmented {
            objectName: "asrChoice"
            segments: [{ value: false, label: "Standard" }, { value: true, label: "Hanafi" }]
            value: root.page.hanafiAsr
            enabled: root.page.serviceControlsEnabled
            onChanged: function(value) { root.actions.setHanafiAsr(value) }
        }
    }
    PreferencesRow {
        objectName: "adjustRow"
        glyph: "plus-minus"
        title: "Adjust times"
        subtitle: "Add or take away minutes to match your mosque."

        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: root.actions.offsetSteppers
                OffsetStepper {
                    required property var modelData
                    row: modelData
                    onStepped: function(step) { root.actions.nudge(modelData.key, step) }
                }
            }
        }
    }
    PreferencesRow {
        objectName: "timeFormatRow"
        glyph: "clock"
        title: "Time format"
        subtitle: "How prayer times are written in the window and menu bar."

        DesktopSegmented {
            objectName: "timeFormatChoice"
            segments: [{ value: false, label: "3:16 PM" }, { value: true, label: "15:16" }]
            value: root.actions.use24
            onChanged: function(value) { root.actions.setTimeFormat(value) }
        }
    }
}
