import QtQuick
import Miqvera

// Launch at login and what the tray icon's tooltip shows.
PreferencesGroup {
    id: root

    property PreferencesModel page
    property PreferencesThisPcGroupModel groupModel: PreferencesThisPcGroupModel { page: root.page }

    title: "On this PC"

    PreferencesSwitchRow {
        divided: false
        glyph: "power"
        title: "Start with Windows"
        subtitle: available ? "Opens quietly in the tray. Prayer alerts still need to be on."
                            : "Not available here: Miqvera\u2019s Windows host, which starts it at sign-in, is not running."
        switchName: "launchAtLoginSwitch"
        value: root.page ? root.page.launchAtLogin : false
        actionEnabled: available && root.page.serviceControlsEnabled
        readonly property bool available: root.page ? root.page.launchAtLoginAvailable : false
        onToggled: function(value) { root.groupModel.toggleLaunchAtLogin(value) }
    }
    PreferencesRow {
        glyph: "text-align-left"
        title: "Tray tooltip shows"
        subtitle: "What you read when the pointer rests on the tray icon."

        DesktopSegmented {
            objectName: "trayFormatChoice"
            segments: root.groupModel.trayOptions
            value: root.groupModel.traySelection
            onChanged: function(value) { root.groupModel.setTrayFormat(value) }
        }
    }
}
