import QtQuick
import Miqvera

// The page's This PC, Desktop widgets, Appearance, Account and Updates
// groups in two columns, over the test's page and models.
Rectangle {
    id: root
    property PreferencesModel page: null
    property PreferencesWidgetsGroupModel widgets: null
    property PreferencesAppearanceGroupModel appearance: null
    property PreferencesThisPcGroupModel thisPc: null

    implicitWidth: 1100
    implicitHeight: Math.max(left.height, right.height) + 48
    color: Theme.desktopPalette.base

    Column {
        id: left
        x: 24
        y: 24
        width: (root.width - 72) / 2
        spacing: 24
        PreferencesThisPcGroup {
            objectName: "thisPcGroup"
            width: parent.width
            page: root.page
            groupModel: root.thisPc
        }
        PreferencesWidgetsGroup {
            objectName: "widgetsGroup"
            width: parent.width
            page: root.page
            groupModel: root.widgets
        }
    }
    Column {
        id: right
        x: 48 + left.width
        y: 24
        width: left.width
        spacing: 24
        PreferencesAccountGroup {
            objectName: "accountGroup"
            width: parent.width
            page: root.page
        }
        PreferencesAppearanceGroup {
            objectName: "appearanceGroup"
            width: parent.width
            page: root.page
            groupModel: root.appearance
        }
        PreferencesUpdatesGroup {
            objectName: "updatesGroup"
            width: parent.width
            page: root.page
        }
    }
}
