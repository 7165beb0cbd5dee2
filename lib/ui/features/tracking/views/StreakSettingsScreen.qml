import QtQuick
import Miqvera

// Streak & Tracking: the streak switch, the strictness choice while streaks
// are on, the warning switches while they are off, and for women the cycle
// switch with the way to the rest-period page. The model does the work.
Item {
    id: screen
    objectName: "streakSettingsScreen"

    property StreakSettingsModel model: StreakSettingsModel {}

    component TrackingTile: AppCard {
        id: tile
        property string icon
        property string title
        property string subtitle
        property bool value
        property bool navigates: false
        signal toggled(bool value)
        signal tapped()

        width: parent ? parent.width : implicitWidth
        padding: 0
        AppListTile {
            width: parent ? parent.width : 0
            title: tile.title
            subtitle: tile.subtitle
            onTap: if (tile.navigates) tile.tapped()
            leading: SettingIconBox { icon: tile.icon }
            trailing: Item {
                width: tile.navigates ? 20 : toggle.width
                height: toggle.height
                AppIcon {
                    anchors.centerIn: parent
                    visible: tile.navigates
                    name: "chevron_right"
                    size: 20
                    color: Theme.colors.textTertiary
                }
                AppSwitch {
                    id: toggle
                    visible: !tile.navigates
                    objectName: tile.objectName + "Switch"
                    value: tile.value
                    onChanged: (value) => tile.toggled(value)
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBand {
        id: header
        width: parent ? parent.width : 0
        title: "Streak & Tracking"
        subtitle: "Prayer rhythm, on your terms"
        watermark: "نَبْض"
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        topInset: PhoneSystem.safeTop
        leading: AppHeaderBandBackButton {}
    }

    Flickable {
        id: body
        objectName: "streakSettingsList"
        readonly property var insets: AppKit.centeredInsets(width)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, content.height + insets.top + 20)

        Column {
            id: content
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right

            SectionLabel { label: "Prayer Streak"; arabic: "نبض" }
            Item { width: 1; height: 10 }
            TrackingTile {
                objectName: "streakTile"
                icon: "local_fire_department"
                title: "Streak & Tracking"
                subtitle: "Track prayer streaks and mark prayers"
                value: screen.model.streakTracking
                onToggled: (value) => screen.model.toggleStreakTracking(value)
            }

            Column {
                objectName: "strictnessSection"
                width: parent ? parent.width : 0
                visible: screen.model.streakTracking
                Item { width: 1; height: 24 }
                SectionLabel { label: "Prayer Time Strictness"; arabic: "حَزْم" }
                Item { width: 1; height: 10 }
                AppCard {
                    width: parent ? parent.width : 0
                    Column {
                        id: strictnessRows
                        width: parent ? parent.width : 0
                        spacing: 0
                        AppListTile {
                            width: parent ? parent.width : 0
                            title: "Time Windows"
                            subtitle: "Control when prayers can be marked"
                            leading: SettingIconBox { icon: "schedule" }
                        }
                        Item { width: 1; height: 16 }
                        Repeater {
                            model: screen.model.strictnessOptions
                            delegate: Item {
                                id: optionBox
                                required property var modelData
                                readonly property bool selected: modelData.value === screen.model.strictness
                                objectName: "strictness_" + modelData.value
                                width: strictnessRows.width
                                height: box.height + 10
                                Rectangle {
                                    id: box
                                    width: parent ? parent.width : 0
                                    height: optionRow.height + 24
                                    radius: 12
                                    color: optionBox.selected ? AppColors.withOpacity(Theme.colors.primary, 0.1)
                                                              : Theme.colors.background
                                    border.width: optionBox.selected ? 1.5 : 0
                                    border.color: Theme.colors.primary
                                    Row {
                                        id: optionRow
                                        x: 12
                                        y: 12
                                        width: parent.width - 24
                                        spacing: 10
                                        AppIcon {
                                            name: optionBox.modelData.icon
                                            size: 19
                                            color: optionBox.selected ? Theme.colors.primary : Theme.colors.textSecondary
                                        }
                                        Column {
                                            width: parent.width - 58
                                            AppText {
                                                text: optionBox.modelData.label
                                                style: AppTypography.base(optionBox.selected ? 600 : 500, 13.5)
                                                color: optionBox.selected ? Theme.colors.primary : Theme.colors.textPrimary
                                            }
                                            AppText {
                                                width: parent ? parent.width : 0
                                                wrapMode: Text.Wrap
                                                text: optionBox.modelData.subtitle
                                                style: AppTypography.base(400, 11.5)
                                                color: Theme.colors.textSecondary
                                            }
                                        }
                                        AppIcon {
                                            visible: optionBox.selected
                                            name: "check_circle"
                                            size: 19
                                            color: Theme.colors.primary
                                        }
                                    }
                                    TapHandler { onTapped: screen.model.updatePrayerStrictness(optionBox.modelData.value) }
                                }
                            }
                        }
                        Rectangle {
                            width: parent ? parent.width : 0
                            height: info.height + 24
                            radius: 10
                            color: AppColors.withOpacity("#0277BD", 0.1)
                            AppIcon { x: 12; y: 12; name: "info_outline"; size: 15; color: "#0277BD" }
                            AppText {
                                id: info
                                objectName: "strictnessInfo"
                                x: 35
                                y: 12
                                width: parent.width - 47
                                wrapMode: Text.Wrap
                                lineHeight: 1.4
                                text: screen.model.infoText
                                style: AppTypography.base(400, 11)
                                color: "#0277BD"
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "warningsSection"
                width: parent ? parent.width : 0
                visible: screen.model.showsWarnings
                Item { width: 1; height: 24 }
                SectionLabel { label: "Warning Notifications"; arabic: "تَنْبِيه" }
                Item { width: 1; height: 10 }
                AppCard {
                    width: parent ? parent.width : 0
                    Column {
                        id: warningRows
                        width: parent ? parent.width : 0
                        Repeater {
                            model: screen.model.warnings
                            delegate: Item {
                                id: warning
                                required property var modelData
                                width: warningRows.width
                                height: warningText.height + 20
                                Column {
                                    id: warningText
                                    y: 10
                                    width: parent.width - warningSwitch.width - 12
                                    AppText {
                                        text: warning.modelData.title
                                        style: AppTypography.base(500, 14)
                                        color: Theme.colors.textPrimary
                                    }
                                    AppText {
                                        width: parent ? parent.width : 0
                                        wrapMode: Text.Wrap
                                        text: warning.modelData.subtitle
                                        style: AppTypography.base(400, 12)
                                        color: Theme.colors.textSecondary
                                    }
                                }
                                AppSwitch {
                                    id: warningSwitch
                                    objectName: "warning_" + warning.modelData.key
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    value: warning.modelData.value
                                    onChanged: (value) => screen.model.toggleWarning(warning.modelData.key, value)
                                }
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "cycleSection"
                width: parent ? parent.width : 0
                visible: screen.model.showsCycleTracking
                Item { width: 1; height: 24 }
                SectionLabel { label: "Cycle Tracking"; arabic: "رِفْق" }
                Item { width: 1; height: 10 }
                TrackingTile {
                    objectName: "cycleTile"
                    icon: "pause_circle_outline"
                    title: "Cycle Tracking"
                    subtitle: "Freeze streak during menstrual cycle"
                    value: screen.model.cycleTracking
                    onToggled: (value) => screen.model.toggleCycleTracking(value)
                }
                Item { width: 1; height: 12; visible: screen.model.showsManageCycles }
                TrackingTile {
                    objectName: "manageCyclesTile"
                    visible: screen.model.showsManageCycles
                    navigates: true
                    icon: "calendar_month"
                    title: "Manage Cycle Periods"
                    subtitle: "Add, edit, or remove cycle dates"
                    onTapped: screen.model.openCycleManagement()
                }
            }
            Item { width: 1; height: 20 }
        }
    }
}
