import QtQuick
import Miqvera

// Notifications: how each prayer's alert reaches the user, the adhan voice
// and the quick actions for all five. The model stores, replans and toasts.
Item {
    id: screen
    objectName: "notificationSettingsScreen"

    property NotificationSettingsModel model: NotificationSettingsModel {}
    readonly property color warning: "#F57F17"

    // A small tappable block: an icon over a label, filled when selected.
    component Choice: Rectangle {
        id: choice
        property string icon
        property string label
        property bool selected
        property color tint: Theme.colors.primary
        // What the translucent fill lies on: the card, or the page.
        property color base: Theme.colors.backgroundCard
        // The tint reads as text on its faint fill in the dark palettes, not
        // the amber on a light one: there the ink takes its place.
        readonly property color ink: selected ? AppColors.textOn(tint)
                                              : AppColors.textOrInkOn(tint, AppColors.over(color, base))
        signal tapped()

        height: 56
        radius: 12
        color: selected ? tint : AppColors.withOpacity(tint, choiceTap.pressed ? 0.16 : 0.08)
        border.width: selected ? 0 : 1
        border.color: AppColors.withOpacity(tint, 0.25)
        Accessible.role: Accessible.Button
        Accessible.name: label
        Column {
            anchors.centerIn: parent
            spacing: 2
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: choice.icon
                size: 20
                color: choice.ink
            }
            AppText {
                objectName: choice.objectName + "Label"
                anchors.horizontalCenter: parent.horizontalCenter
                text: choice.label
                style: AppTypography.labelMedium
                color: choice.ink
            }
        }
        TapHandler {
            id: choiceTap
            onTapped: choice.tapped()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Notifications"
        subtitle: "How each prayer should reach you"
        watermark: "تَنْبِيه"
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: AppHeaderBandBackButton {}
    }

    AppSpinner {
        objectName: "notificationSettingsSpinner"
        anchors.centerIn: parent
        visible: screen.model.loading
        color: Theme.colors.primary
    }

    Flickable {
        id: body
        objectName: "notificationSettingsList"
        readonly property var insets: AppKit.centeredInsets(width)
        visible: !screen.model.loading
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: column.height + insets.top + insets.bottom + PhoneSystem.safeBottom

        Column {
            id: column
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 14

            AppCard {
                width: parent.width
                Row {
                    width: parent.width
                    spacing: 12
                    AppIcon {
                        name: "info"
                        size: 22
                        color: Theme.colors.primary
                    }
                    AppText {
                        width: parent.width - 34
                        wrapMode: Text.Wrap
                        text: "Choose how you want to be notified for each prayer. The Azan option plays the full call to prayer."
                        style: AppTypography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                }
            }

            AppCard {
                objectName: "azanVoiceCard"
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 12
                    Column {
                        width: parent.width
                        spacing: 2
                        AppText {
                            text: "Azan Voice"
                            style: AppTypography.titleMedium
                            color: Theme.colors.textPrimary
                        }
                        AppText {
                            objectName: "voiceSubtitle"
                            width: parent.width
                            elide: Text.ElideMiddle
                            text: screen.model.voiceSubtitle
                            style: AppTypography.bodySmall
                            color: Theme.colors.textSecondary
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: 10
                        Choice {
                            objectName: "defaultVoice"
                            width: (parent.width - 10) / 2
                            icon: "mosque"
                            label: "Default"
                            selected: !screen.model.customVoice
                            onTapped: screen.model.chooseDefaultVoice()
                        }
                        Choice {
                            objectName: "uploadVoice"
                            width: (parent.width - 10) / 2
                            icon: "upload"
                            label: screen.model.uploadLabel
                            selected: screen.model.customVoice
                            onTapped: screen.model.chooseCustomVoice()
                        }
                    }
                    Rectangle {
                        id: warningNote
                        objectName: "voiceWarningNote"
                        width: parent.width
                        height: warningText.height + 20
                        radius: 10
                        color: AppColors.withOpacity(screen.warning, 0.1)
                        AppText {
                            id: warningText
                            objectName: "voiceWarningText"
                            x: 10
                            y: 10
                            width: parent.width - 20
                            wrapMode: Text.Wrap
                            text: "Custom sounds should be .mp3, .wav, or .ogg, kept short (around 30 seconds or less) - very long files may not play reliably as a notification sound."
                            style: AppTypography.bodySmall
                            color: AppColors.textOrInkOn(screen.warning, AppColors.over(warningNote.color, Theme.colors.backgroundCard))
                        }
                    }
                }
            }

            Repeater {
                model: screen.model.prayers
                delegate: AppCard {
                    id: card
                    required property var modelData
                    objectName: "prayerCard_" + modelData.key
                    width: column.width
                    Column {
                        width: parent.width
                        spacing: 12
                        Row {
                            width: parent.width
                            spacing: 12
                            SettingIconBox {
                                opacity: card.modelData.off ? 0.5 : 1
                                icon: card.modelData.icon
                            }
                            Column {
                                opacity: card.modelData.off ? 0.5 : 1
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 52 - badge.width - 12
                                AppText {
                                    text: card.modelData.title
                                    style: AppTypography.titleMedium
                                    color: Theme.colors.textPrimary
                                }
                                AppText {
                                    text: card.modelData.subtitle
                                    style: AppTypography.bodySmall
                                    color: Theme.colors.textSecondary
                                }
                            }
                            Rectangle {
                                id: badge
                                objectName: "badge_" + card.modelData.key
                                anchors.verticalCenter: parent.verticalCenter
                                readonly property color tint: card.modelData.off ? screen.warning : Theme.colors.primary
                                readonly property color ink: AppColors.textOrInkOn(tint, AppColors.over(color, Theme.colors.backgroundCard))
                                width: badgeRow.width + 16
                                height: 26
                                radius: 13
                                color: AppColors.withOpacity(tint, 0.12)
                                Row {
                                    id: badgeRow
                                    anchors.centerIn: parent
                                    spacing: 4
                                    AppIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: card.modelData.off ? "notifications_off" : "notifications"
                                        size: 14
                                        color: badge.tint
                                    }
                                    AppText {
                                        objectName: badge.objectName + "Label"
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: card.modelData.label
                                        style: AppTypography.labelSmall
                                        color: badge.ink
                                    }
                                }
                            }
                        }
                        Row {
                            id: segments
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: [{ value: "off", label: "Off", icon: "notifications_off" },
                                        { value: "default", label: "Default", icon: "notifications" },
                                        { value: "azan", label: "Azan", icon: "mosque" }]
                                delegate: Choice {
                                    required property var modelData
                                    objectName: "segment_" + card.modelData.key + "_" + modelData.value
                                    width: (segments.width - 16) / 3
                                    height: 48
                                    icon: modelData.icon
                                    label: modelData.label
                                    tint: modelData.value === "off" ? screen.warning : Theme.colors.primary
                                    selected: card.modelData.value === modelData.value
                                    onTapped: screen.model.choose(card.modelData.key, modelData.value)
                                }
                            }
                        }
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 10
                Choice {
                    objectName: "allAzan"
                    base: Theme.colors.background
                    width: (parent.width - 20) / 3
                    icon: "mosque"
                    label: "All Azan"
                    onTapped: screen.model.chooseAll("azan")
                }
                Choice {
                    objectName: "allDefault"
                    base: Theme.colors.background
                    width: (parent.width - 20) / 3
                    icon: "notifications"
                    label: "All Default"
                    onTapped: screen.model.chooseAll("default")
                }
                Choice {
                    objectName: "allOff"
                    base: Theme.colors.background
                    width: (parent.width - 20) / 3
                    icon: "notifications_off"
                    label: "All Off"
                    tint: screen.warning
                    onTapped: {
                        allOffDialog.confirmed = false
                        allOffDialog.open()
                    }
                }
            }
        }
    }

    AppConfirmDialog {
        id: allOffDialog
        objectName: "allOffDialog"
        title: "Turn off all notifications?"
        message: "You won't receive any prayer notifications. You can turn them back on anytime."
        confirmLabel: "Turn Off"
        destructive: true
        onFinished: (confirmed) => { if (confirmed) screen.model.chooseAll("off") }
    }

    // Made on the first request; a dialog that cannot be made is reported,
    // never opened.
    Loader {
        id: fileDialog
        objectName: "soundFileDialog"
        active: false
        source: "SoundFileDialog.qml"
    }
    Connections {
        target: fileDialog.item
        function onPicked(file) { screen.model.filePicker.answer(file) }
        function onDismissed() { screen.model.filePicker.answer("") }
    }

    Connections {
        target: screen.model.filePicker
        ignoreUnknownSignals: true
        function onRequested(nameFilters) {
            fileDialog.active = true
            if (fileDialog.status !== Loader.Ready || !fileDialog.item) {
                // Answered on the next turn: the request is still being made.
                Qt.callLater(() => screen.model.filePicker.fail("the file dialog could not be loaded"))
                return
            }
            fileDialog.item.nameFilters = ["Sounds (" + nameFilters.join(" ") + ")"]
            fileDialog.item.folders = screen.model.filePicker
            fileDialog.item.startFolder = screen.model.filePicker.startFolder()
            fileDialog.item.open()
            // A dialog with nowhere to show (no window of its own, no view
            // of the kind the platform asks for) opens as nothing at all.
            if (!fileDialog.item.shown)
                Qt.callLater(() => screen.model.filePicker.fail("the file dialog could not be shown"))
        }
    }
}
