import QtQuick
import Miqvera

// The five floating desktop widgets: shown or not, and while one shows its
// look, layer and lock, the common size and a reset of their places. Every
// control waits for the host, so all of them rest while the page is busy.
PreferencesGroup {
    id: root

    property PreferencesModel page
    property PreferencesWidgetsGroupModel groupModel: PreferencesWidgetsGroupModel { page: root.page }
    readonly property bool controlsEnabled: root.page ? root.page.serviceControlsEnabled : false

    title: "Desktop widgets"

    Repeater {
        model: root.groupModel.rows
        PreferencesSwitchRow {
            id: widgetRow
            required property var modelData
            required property int index
            objectName: "widgetRow_" + modelData.id
            divided: index > 0
            glyph: modelData.glyph
            title: modelData.label
            subtitle: modelData.description
            switchName: "widgetSwitch_" + modelData.id
            value: modelData.visible
            actionEnabled: root.controlsEnabled
            onToggled: function(value) { root.groupModel.setVisible(modelData.id, value) }

            Flow {
                objectName: "widgetOptions_" + widgetRow.modelData.id
                visible: widgetRow.modelData.visible
                width: parent.width
                spacing: 8

                DesktopSegmented {
                    objectName: "widgetLook_" + widgetRow.modelData.id
                    segments: widgetRow.modelData.supportsStyle ? root.groupModel.styleOptions
                                                                : root.groupModel.wallTextOptions
                    value: widgetRow.modelData.supportsStyle ? widgetRow.modelData.style
                                                             : root.groupModel.wallTextDark
                    enabled: root.controlsEnabled
                    onChanged: function(value) {
                        if (widgetRow.modelData.supportsStyle)
                            root.groupModel.setStyle(widgetRow.modelData.id, value);
                        else
                            root.groupModel.setWallTextDark(value);
                    }
                }
                PrayerToggleChip {
                    objectName: "onTopChip_" + widgetRow.modelData.id
                    label: "On top"
                    on: widgetRow.modelData.alwaysOnTop
                    actionEnabled: root.controlsEnabled
                    onTapped: root.groupModel.toggleOnTop(widgetRow.modelData.id)
                }
                PrayerToggleChip {
                    objectName: "lockedChip_" + widgetRow.modelData.id
                    label: "Locked"
                    on: widgetRow.modelData.locked
                    actionEnabled: root.controlsEnabled
                    onTapped: root.groupModel.toggleLocked(widgetRow.modelData.id)
                }
            }
        }
    }
    PreferencesRow {
        objectName: "widgetSizeRow"
        visible: root.groupModel.anyVisible
        glyph: "text-aa"
        title: "Widget size"
        subtitle: "Applies to every widget."

        DesktopSegmented {
            objectName: "widgetSizeChoice"
            segments: root.groupModel.sizeOptions
            value: root.groupModel.selectedSize
            enabled: root.controlsEnabled
            onChanged: function(value) { root.groupModel.setSize(value) }
        }
    }
    PreferencesButtonRow {
        objectName: "widgetPositionsRow"
        visible: root.groupModel.anyVisible
        glyph: "arrow-clockwise"
        title: "Widget positions"
        subtitle: "Drag a widget to move it. Widgets stay while Miqvera runs in the tray, and close when you quit."
        buttonLabel: "Reset"
        buttonName: "resetWidgetsButton"
        actionEnabled: root.controlsEnabled
        onActivated: root.groupModel.resetPositions()
    }
}
