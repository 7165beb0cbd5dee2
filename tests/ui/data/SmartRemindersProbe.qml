import QtQuick
import Miqvera

// The smart-reminders group on a page background, with the test's model.
Rectangle {
    id: root
    property SmartRemindersDesktopViewModel model: null
    implicitWidth: 640
    implicitHeight: group.height + 40
    color: Theme.desktopPalette.base

    SmartRemindersGroup {
        id: group
        x: 20
        y: 20
        width: root.width - 40
        viewModel: root.model
    }
}
