import QtQuick
import Miqvera

// The iqamah settings: the countdown switch and, while it is on, the
// notification and lock-screen switches and the minutes after each adhan.
// Everything it shows and does goes through its view model.
Item {
    id: screen
    objectName: "iqamahSettingsScreen"

    property IqamahSettingsViewModel viewModel: IqamahSettingsViewModel {}

    // A switch row: only the switch reacts to taps.
    component ToggleTile: AppCard {
        id: tile
        property string icon
        property string title
        property string subtitle
        property bool value
        signal toggled(bool value)

        width: parent ? parent.width : implicitWidth
        padding: 0

        AppListTile {
            width: parent.width
            title: tile.title
            subtitle: tile.subtitle
            leading: Rectangle {
                width: 40
                height: 40
                radius: 10
                color: AppColors.withOpacity(Theme.colors.primary, 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    name: tile.icon
                    size: 22
                    color: Theme.colors.primary
                }
            }
            trailing: AppSwitch {
                objectName: tile.objectName + "Switch"
                value: tile.value
                onChanged: (value) => tile.toggled(value)
            }
        }
    }

    // A round minus or plus of the stepper.
    component StepButton: Item {
        id: step
        property string icon
        property bool rowOn
        property bool active
        signal pressed()

        width: 32
        height: 32
        opacity: active ? 1 : 0.4
        Accessible.role: Accessible.Button

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: AppColors.withOpacity(step.rowOn ? Theme.colors.primary : Theme.colors.textTertiary, 0.12)
        }
        AppIcon {
            anchors.centerIn: parent
            name: step.icon
            size: 18
            color: step.rowOn ? Theme.colors.primary : Theme.colors.textTertiary
        }
        TapHandler {
            enabled: step.active
            onTapped: step.pressed()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    // On the band in the band's ink: the kit's tinted button would draw the
    // primary on the primary.
    Item {
        id: headerSave
        objectName: "headerSaveButton"
        visible: screen.viewModel.hasChanges
        width: headerSaveText.implicitWidth + 28
        height: Math.max(34, headerSaveText.implicitHeight + 12)
        Accessible.role: Accessible.Button
        Accessible.name: "Save"
        Accessible.onPressAction: screen.viewModel.saveFromScreen()
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, headerSaveTap.pressed ? 0.32 : 0.22)
        }
        AppText {
            id: headerSaveText
            anchors.centerIn: parent
            text: "Save"
            style: AppTypography.base(600, 14)
            color: header.ink
        }
        TapHandler {
            id: headerSaveTap
            onTapped: screen.viewModel.saveFromScreen()
        }
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Iqamah Settings"
        subtitle: "Countdown & notification timing"
        watermark: "إِقَامَة"
        leading: AppHeaderBandBackButton { ink: header.ink }
        actions: screen.viewModel.hasChanges ? [headerSave] : []
    }

    Flickable {
        id: body
        readonly property var insets: AppKit.centeredInsets(width)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        // Room below the content for the floating Save button.
        // Room below the last row for the floating Save, which grows with the text size.
        contentHeight: content.height + insets.top + insets.bottom + floatingSave.height + 32

        Column {
            id: content
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 16

            ToggleTile {
                objectName: "countdownTile"
                icon: "hourglass_top"
                title: "Show Iqamah Countdown"
                subtitle: "Displays time remaining until iqamah on the home screen"
                value: screen.viewModel.enabled
                onToggled: (value) => screen.viewModel.setEnabled(value)
            }

            AppCard {
                objectName: "countdownNote"
                width: parent.width
                variant: AppCardVariant.Tinted
                Row {
                    width: parent.width
                    spacing: 12
                    AppIcon {
                        id: noteIcon
                        name: "info_outline"
                        size: 20
                        color: Theme.colors.primary
                    }
                    AppText {
                        width: parent.width - noteIcon.width - parent.spacing
                        wrapMode: Text.Wrap
                        text: "The iqamah countdown appears on the home screen only after the adhan time has passed, and disappears once iqamah begins."
                        style: AppTypography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                }
            }

            Column {
                objectName: "countdownDetails"
                visible: screen.viewModel.enabled
                width: parent.width
                spacing: 16

                ToggleTile {
                    objectName: "notificationTile"
                    icon: "notifications_active"
                    title: "Iqamah Notification"
                    subtitle: "Send a notification when iqamah time begins"
                    value: screen.viewModel.notificationEnabled
                    onToggled: (value) => screen.viewModel.setNotificationEnabled(value)
                }
                ToggleTile {
                    objectName: "liveActivityTile"
                    icon: "lock_clock"
                    title: "Live countdown on lock screen"
                    subtitle: "Keeps the iqamah countdown on your lock screen between adhan and iqamah - no need to open the app"
                    value: screen.viewModel.liveActivityEnabled
                    onToggled: (value) => screen.viewModel.setLiveActivityEnabled(value)
                }

                Column {
                    width: parent.width
                    spacing: 4
                    Row {
                        spacing: 8
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Iqamah Offsets"
                            style: AppTypography.titleMedium
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "إِقَامَة"
                            style: AppArabicTypography.labelMedium
                            color: Theme.colors.textTertiary
                        }
                    }
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "Minutes after adhan when iqamah begins at your masjid."
                        style: AppTypography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                }

                AppCard {
                    width: parent.width
                    padding: 0
                    Column {
                        id: offsetRows
                        width: parent.width
                        Repeater {
                            model: screen.viewModel.offsets
                            delegate: Column {
                                id: offsetRow
                                required property string prayer
                                required property bool prayerEnabled
                                required property string minutesText
                                required property bool canDecrease
                                required property bool canIncrease
                                required property bool showDivider

                                objectName: "offsetRow_" + prayer
                                // Not from its parent: a row being torn down has none any more.
                                width: offsetRows.width

                                Item {
                                    width: parent.width
                                    height: 60
                                    AppSwitch {
                                        id: prayerSwitch
                                        objectName: "prayerSwitch_" + offsetRow.prayer
                                        x: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        value: offsetRow.prayerEnabled
                                        onChanged: (value) => screen.viewModel.setPrayerEnabled(offsetRow.prayer, value)
                                    }
                                    AppText {
                                        objectName: "prayerName_" + offsetRow.prayer
                                        anchors.left: prayerSwitch.right
                                        anchors.leftMargin: 12
                                        anchors.right: stepper.left
                                        anchors.verticalCenter: parent.verticalCenter
                                        elide: Text.ElideRight
                                        text: offsetRow.prayer
                                        style: AppTypography.titleMedium
                                        color: offsetRow.prayerEnabled ? Theme.colors.textPrimary : Theme.colors.textTertiary
                                    }
                                    Row {
                                        id: stepper
                                        anchors.right: parent.right
                                        anchors.rightMargin: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        StepButton {
                                            objectName: "decrease_" + offsetRow.prayer
                                            icon: "remove"
                                            rowOn: offsetRow.prayerEnabled
                                            active: offsetRow.canDecrease
                                            onPressed: screen.viewModel.adjustOffset(offsetRow.prayer, -1)
                                        }
                                        AppText {
                                            objectName: "minutes_" + offsetRow.prayer
                                            width: 64
                                            anchors.verticalCenter: parent.verticalCenter
                                            horizontalAlignment: Text.AlignHCenter
                                            text: offsetRow.minutesText
                                            style: AppTypography.labelLarge
                                            color: offsetRow.prayerEnabled ? Theme.colors.textPrimary : Theme.colors.textTertiary
                                        }
                                        StepButton {
                                            objectName: "increase_" + offsetRow.prayer
                                            icon: "add"
                                            rowOn: offsetRow.prayerEnabled
                                            active: offsetRow.canIncrease
                                            onPressed: screen.viewModel.adjustOffset(offsetRow.prayer, 1)
                                        }
                                    }
                                }
                                Rectangle {
                                    visible: offsetRow.showDivider
                                    x: 16
                                    width: parent.width - 32
                                    height: 1
                                    color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2)
                                }
                            }
                        }
                    }
                }

                AppButton {
                    objectName: "resetButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: "Reset to defaults"
                    variant: AppButtonVariant.Text
                    onPressed: screen.viewModel.resetOffsetsToDefaults()
                }
            }
        }
    }

    AppButton {
        id: floatingSave
        objectName: "floatingSaveButton"
        visible: screen.viewModel.hasChanges
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        icon: "check"
        label: "Save"
        onPressed: screen.viewModel.saveFromScreen()
    }
}
