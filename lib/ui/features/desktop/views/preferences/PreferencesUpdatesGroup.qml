import QtQuick
import Miqvera

// The manual check for a newer Windows release.
PreferencesGroup {
    id: root

    property PreferencesModel page
    property PreferencesAccountGroupModel groupModel: PreferencesAccountGroupModel {}

    title: "Updates"

    PreferencesButtonRow {
        divided: false
        glyph: "download-simple"
        title: "Miqvera for Windows"
        subtitle: root.groupModel.updatesSubtitle
        buttonLabel: "Check for updates"
        buttonName: "checkUpdatesButton"
        actionEnabled: root.page ? root.page.serviceControlsEnabled : false
        onActivated: root.page.checkForUpdates()

        AppText {
            objectName: "updateMessage"
            visible: root.page !== null && root.page.updateMessage.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            text: root.page ? root.page.updateMessage : ""
            style: DesktopType.sans(12)
            color: root.page && root.page.updateIsError ? Theme.desktopPalette.danger : Theme.desktopPalette.text2
            // Announced when it changes; Qt 6.4 has no live regions, so the
            // role and name are what assistive technology gets.
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    PreferencesButtonRow {
        divided: true
        glyph: "info"
        title: "About Miqvera"
        subtitle: "The fonts, icons, data and libraries it ships, with their licences"
        buttonLabel: "Third-party notices"
        buttonName: "noticesButton"
        onActivated: root.groupModel.openNotices(root)
    }
}
