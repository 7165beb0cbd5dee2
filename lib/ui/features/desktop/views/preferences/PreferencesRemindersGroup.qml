import QtQuick
import Miqvera

// The Windows prayer alerts: on or off, and while on the gentle reminders,
// which prayers ring, the sound and a test alert.
PreferencesGroup {
    id: root

    property PreferencesModel page
    property PreferencesReminderActions actions

    title: "Reminders"

    PreferencesSwitchRow {
        divided: false
        glyph: "bell"
        title: "Prayer notifications"
        subtitle: "Alerts arrive while Miqvera runs in the tray. Windows notification settings also apply."
        switchName: "notificationsSwitch"
        value: root.page.alertsOn
        actionEnabled: root.page.serviceControlsEnabled
        onToggled: function(value) { root.actions.toggleNotifications(value) }
    }
    Repeater {
        model: root.page.alertsOn ? root.actions.reminderRows : []
        PreferencesSwitchRow {
            required property var modelData
            glyph: "alarm"
            title: modelData.title
            subtitle: modelData.subtitle
            switchName: "reminder_" + modelData.key
            value: modelData.on
            actionEnabled: root.page.serviceControlsEnabled
            onToggled: function(value) { root.actions.toggleReminder(modelData.key, value) }
        }
    }
    PreferencesRow {
        objectName: "alertChipsRow"
        visible: root.page.alertsOn
        glyph: "list-checks"
        title: "Alert me for"
        subtitle: "Choose which prayers ring"

        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: root.actions.prayerChips
                PrayerToggleChip {
                    required property var modelData
                    objectName: "chip_" + modelData.name
                    label: modelData.label
                    on: modelData.on
                    actionEnabled: root.page.serviceControlsEnabled
                    onTapped: root.actions.togglePrayerAlert(modelData.name, !modelData.on)
                }
            }
        }
    }
    PreferencesRow {
        visible: root.page.alertsOn
        glyph: "speaker-high"
        title: "Alert sound"
        subtitle: "Played with each prayer alert"

        DesktopSegmented {
            objectName: "soundChoice"
            segments: root.actions.soundSegments
            value: root.page.alertSound
            enabled: root.page.serviceControlsEnabled
            onChanged: function(value) { root.actions.changeAlertSound(value) }
        }
    }
    PreferencesButtonRow {
        visible: root.page.alertsOn
        glyph: "sparkle"
        title: "Test your setup"
        subtitle: "Sends one alert so you can check sound and focus settings"
        buttonLabel: "Send test"
        buttonName: "sendTestButton"
        actionEnabled: root.page.serviceControlsEnabled
        onActivated: root.actions.sendTestAlert()
    }
}
