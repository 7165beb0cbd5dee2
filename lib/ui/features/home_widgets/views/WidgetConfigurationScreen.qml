import QtQuick
import Miqvera

// The settings page of one widget: its option sections, a preview that
// follows every choice, and the save (or, for iOS widgets, their own
// action). Components of other screens placed here (the previews, the iOS
// accent selector and action) are handed the model as "config".
Item {
    id: screen
    objectName: "widgetConfigurationScreen"

    required property string configKey
    property WidgetConfigModel model: WidgetConfigModel { configKey: screen.configKey }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Row {
        id: leading
        spacing: 4
        AppHeaderBandBackButton {}
        AppIcon {
            objectName: "configHeaderIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: screen.model.headerIcon
            size: 24
            color: "white"
        }
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: screen.model.title
        subtitle: "Customize appearance and behavior"
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: leading
    }

    Component {
        id: twoThemes
        WidgetTileSelector { objectName: "twoThemeSelector"; options: screen.model.twoThemes }
    }
    Component {
        id: fourThemes
        WidgetCheckListSelector { objectName: "fourThemeSelector"; options: screen.model.fourThemes; described: true }
    }
    Component {
        id: lockScreenThemes
        WidgetCheckListSelector {
            objectName: "lockThemeSelector"
            options: screen.model.lockScreenThemes
            described: true
        }
    }
    Component {
        id: colors
        WidgetSwatchSelector { objectName: "colorSelector"; options: screen.model.colors }
    }
    Component {
        id: textColors
        WidgetSwatchSelector { objectName: "textColorSelector"; options: screen.model.textColors; textSamples: true }
    }
    Component {
        id: layouts
        WidgetCheckListSelector { objectName: "layoutSelector"; options: screen.model.layouts }
    }
    Component {
        id: displayModes
        WidgetCheckListSelector { objectName: "displayModeSelector"; options: screen.model.displayModes }
    }
    Component {
        id: highlightStyles
        WidgetTileSelector {
            objectName: "highlightStyleSelector"
            options: screen.model.highlightStyles
            described: true
        }
    }

    Flickable {
        id: body
        objectName: "widgetConfigList"
        readonly property var insets: AppKit.centeredInsets(width)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: sections.height + insets.top + insets.bottom

        Column {
            id: sections
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 24

            Repeater {
                model: screen.model.sections
                Column {
                    id: section
                    required property int kind
                    required property string title
                    required property string icon
                    required property var switches

                    objectName: "configSection_" + title
                    width: sections.width
                    spacing: 12

                    WidgetConfigSectionHeader {
                        visible: section.kind !== WidgetConfigSectionListModel.Note
                        icon: section.icon
                        title: section.title
                    }
                    AppCard {
                        objectName: "configNote"
                        visible: section.kind === WidgetConfigSectionListModel.Note
                        width: parent.width
                        implicitHeight: noteText.height + 2 * padding
                        AppText {
                            id: noteText
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: section.title
                            style: AppTypography.base(400, 14)
                            color: Theme.colors.textSecondary
                        }
                    }
                    Loader {
                        width: parent.width
                        visible: active
                        active: sourceComponent !== null
                        sourceComponent: {
                            switch (section.kind) {
                            case WidgetConfigSectionListModel.TwoThemes: return twoThemes
                            case WidgetConfigSectionListModel.FourThemes: return fourThemes
                            case WidgetConfigSectionListModel.LockScreenThemes: return lockScreenThemes
                            case WidgetConfigSectionListModel.Colors: return colors
                            case WidgetConfigSectionListModel.TextColors: return textColors
                            case WidgetConfigSectionListModel.Layouts: return layouts
                            case WidgetConfigSectionListModel.DisplayModes: return displayModes
                            case WidgetConfigSectionListModel.HighlightStyles: return highlightStyles
                            default: return null
                            }
                        }
                    }
                    Repeater {
                        model: section.switches
                        WidgetSwitchCard {
                            required property var modelData
                            objectName: "switch_" + modelData.field
                            width: section.width
                            title: modelData.title
                            subtitle: modelData.subtitle
                            value: screen.model[modelData.field]
                            onToggled: value => screen.model.setSwitch(modelData.field, value)
                        }
                    }
                    PhoneRouteComponent {
                        objectName: "iosAccentSlot"
                        width: parent.width
                        visible: active
                        active: section.kind === WidgetConfigSectionListModel.IosAccent
                        routeName: "IosWidgetAccentSelector"
                        properties: ({ config: screen.model })
                    }
                    PhoneRouteComponent {
                        objectName: "previewSlot"
                        width: parent.width
                        visible: active
                        active: section.kind === WidgetConfigSectionListModel.Preview
                        routeName: "WidgetPreviewCard"
                        properties: ({ config: screen.model })
                    }
                    PhoneRouteComponent {
                        objectName: "iosPreviewSlot"
                        width: parent.width
                        visible: active
                        active: section.kind === WidgetConfigSectionListModel.IosPreview
                        routeName: "IosWidgetPreviewGallery"
                        properties: ({ config: screen.model })
                    }
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        objectName: "configBottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 80 + PhoneSystem.safeBottom
        color: Theme.colors.backgroundCard
        Rectangle {
            width: parent.width
            height: 1
            color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2)
        }
        Item {
            id: saveButton
            objectName: "saveConfigurationButton"
            visible: !screen.model.isIos
            x: 16
            y: 16
            width: parent.width - 32
            height: 50
            enabled: screen.model.canSave
            Accessible.role: Accessible.Button
            Accessible.name: "Save Configuration"
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: Theme.colors.primary
                opacity: saveButton.enabled ? 1 : 0.5
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: "white"
                    opacity: saveTap.pressed ? 0.14 : 0
                }
            }
            AppText {
                anchors.centerIn: parent
                text: "Save Configuration"
                style: AppTypography.base(600, 16)
                color: Theme.colors.onPrimary
            }
            TapHandler {
                id: saveTap
                onTapped: screen.model.save()
            }
        }
        PhoneRouteComponent {
            objectName: "iosActionSlot"
            visible: screen.model.isIos
            active: screen.model.isIos
            x: 16
            y: 16
            width: parent.width - 32
            routeName: "IosWidgetAccessAction"
            properties: ({ config: screen.model })
        }
    }
}
