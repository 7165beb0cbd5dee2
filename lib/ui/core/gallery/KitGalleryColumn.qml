import QtQuick
import Miqvera

// Every block of the kit in the brightness in force here.
Rectangle {
    id: root

    property KitGalleryModel gallery
    property string caption
    property bool alertsOn: true
    property bool remindersOn: false
    property bool busy: true

    color: Theme.colors.background
    implicitHeight: column.implicitHeight + 56

    Column {
        id: column
        x: 32
        y: 24
        width: root.width - 64
        spacing: 28

        AppText {
            text: root.caption
            style: AppTypography.displaySmall
            color: Theme.colors.textPrimary
        }

        KitGallerySection {
            title: "Typography"
            AppCard {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 4
                    AppText { text: "Assalamu alaikum"; style: AppTypography.displayLarge }
                    AppText { text: "Headline large · Today's prayers"; style: AppTypography.headlineLarge }
                    AppText { text: "Headline medium · Next: Asr at 15:42"; style: AppTypography.headlineMedium }
                    AppText { text: "Headline small · Your streak"; style: AppTypography.headlineSmall }
                    AppText { text: "Title large · Prayer alerts"; style: AppTypography.titleLarge }
                    AppText { text: "Title medium · Reminders before each prayer"; style: AppTypography.titleMedium }
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "Body medium · Alerts arrive as a toast with the short adhan. Reminders follow your calendar's busy time and never interrupt a meeting."
                        style: AppTypography.bodyMedium
                        color: Theme.colors.textSecondary
                    }
                    AppText { text: "Body small · Updated a minute ago"; style: AppTypography.bodySmall; color: Theme.colors.textTertiary }
                    Row {
                        spacing: 16
                        AppText { text: "LABEL LARGE"; style: AppTypography.labelLarge; color: Theme.colors.primary }
                        AppText { text: "LABEL MEDIUM"; style: AppTypography.labelMedium; color: Theme.colors.primary }
                        AppText { text: "LABEL SMALL"; style: AppTypography.labelSmall; color: Theme.colors.primary }
                    }
                    Item { width: 1; height: 4 }
                    AppText {
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: "بسم الله الرحمن الرحيم"
                        style: AppArabicTypography.headlineMedium
                        color: Theme.colors.accent
                    }
                    AppText {
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: "الحمد لله رب العالمين، الرحمن الرحيم، مالك يوم الدين"
                        style: AppArabicTypography.body
                        color: Theme.colors.textSecondary
                    }
                }
            }
        }

        KitGallerySection {
            title: "Buttons"
            Flow {
                width: parent.width
                spacing: 10
                AppButton { label: "Primary"; onPressed: root.gallery.showToast("Primary pressed") }
                AppButton { label: "Secondary"; variant: AppButtonVariant.Secondary; onPressed: root.gallery.showToast("Secondary pressed") }
                AppButton { label: "Text"; variant: AppButtonVariant.Text; onPressed: root.gallery.showToast("Text pressed") }
                AppButton { label: "Disabled" }
                AppButton { label: "Disabled"; variant: AppButtonVariant.Secondary }
            }
            Flow {
                width: parent.width
                spacing: 10
                AppButton { label: "Small"; size: AppButtonSize.Small; icon: "add"; onPressed: {} }
                AppButton { label: "Medium"; icon: "notifications"; onPressed: {} }
                AppButton { label: "Large"; size: AppButtonSize.Large; icon: "check"; onPressed: {} }
                AppButton {
                    label: "Saving"
                    loading: root.busy
                    onPressed: root.gallery.showToast("Saved")
                }
                AppButton {
                    label: "Saving"
                    variant: AppButtonVariant.Secondary
                    loading: root.busy
                    onPressed: {}
                }
            }
            AppButton {
                label: "Continue"
                fullWidth: true
                size: AppButtonSize.Large
                onPressed: root.gallery.showToast("Continue")
            }
        }

        KitGallerySection {
            title: "List tiles and switches"
            AppCard {
                width: parent.width
                padding: 0
                Column {
                    width: parent.width
                    AppListTile {
                        width: parent.width
                        title: "Prayer alerts"
                        subtitle: "A toast and the short adhan at each prayer time"
                        leading: PrayerSvgIcon { svg: PrayerIcons.getSvgForPrayer("Dhuhr"); color: Theme.colors.primary }
                        trailing: AppSwitch { value: root.alertsOn; onChanged: (value) => root.alertsOn = value }
                        onTap: root.alertsOn = !root.alertsOn
                    }
                    Rectangle { x: 16; width: parent.width - 32; height: 1; color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2) }
                    AppListTile {
                        width: parent.width
                        title: "Reminder before Maghrib"
                        subtitle: "Fifteen minutes before sunset"
                        leading: PrayerSvgIcon { svg: PrayerIcons.getSvgForPrayer("Maghrib"); color: Theme.colors.primary }
                        trailing: AppSwitch { value: root.remindersOn; onChanged: (value) => root.remindersOn = value }
                    }
                    Rectangle { x: 16; width: parent.width - 32; height: 1; color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2) }
                    AppListTile {
                        width: parent.width
                        title: "Calendar follow-ups"
                        subtitle: "Needs a calendar link (switch without an action)"
                        leading: PrayerSvgIcon { svg: PrayerIcons.getSvgForPrayer("Isha"); color: Theme.colors.textTertiary }
                        trailing: Row {
                            spacing: 12
                            AppSwitch { value: true }
                            AppSwitch { value: false }
                        }
                    }
                }
            }
        }

        KitGallerySection {
            title: "Cards"
            Row {
                width: parent.width
                spacing: 12
                Repeater {
                    model: [
                        { variant: AppCardVariant.Surface, name: "Surface", text: "On the card colour with a soft shadow." },
                        { variant: AppCardVariant.Tinted, name: "Tinted", text: "On the secondary background." },
                        { variant: AppCardVariant.Outlined, name: "Outlined", text: "A hairline border, no shadow." }
                    ]
                    AppCard {
                        required property var modelData
                        width: (parent.width - 24) / 3
                        height: 112
                        variant: modelData.variant
                        Column {
                            width: parent.width
                            spacing: 4
                            AppText { text: modelData.name; style: AppTypography.titleMedium }
                            AppText {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: modelData.text
                                style: AppTypography.bodySmall
                                color: Theme.colors.textSecondary
                            }
                        }
                    }
                }
            }
        }

        KitGallerySection {
            title: "Header band"
            AppHeaderBand {
                width: parent.width
                title: "Prayer times"
                subtitle: "Colombo · 14 Jumada al-Akhirah 1447"
                watermark: "الصلاة"
                leading: AppHeaderBandBackButton {}
                actions: [
                    AppHeaderBandAction { icon: "refresh"; onPressed: root.gallery.showToast("Refreshed") },
                    AppHeaderBandAction { icon: "settings"; onPressed: root.gallery.showToast("Settings") }
                ]
            }
            AppHeaderBand {
                width: parent.width
                compact: true
                title: "Tasbih"
                subtitle: "Compact band"
                watermark: "ذكر"
            }
        }

        KitGallerySection {
            title: "Dialog"
            Row {
                width: parent.width
                spacing: 16
                Rectangle {
                    width: dialogPanel.width + 48
                    height: dialogPanel.height + 48
                    radius: 20
                    color: AppColors.withOpacity("black", 0.54)
                    AppDialogPanel {
                        id: dialogPanel
                        anchors.centerIn: parent
                        width: 340
                        height: implicitHeight
                        title: "Delete this reminder?"
                        content: AppText {
                            width: parent ? parent.width : 300
                            wrapMode: Text.Wrap
                            text: "The reminder and its schedule are removed from this device."
                            style: AppTypography.bodyMedium
                            color: Theme.colors.textSecondary
                        }
                        actions: [
                            AppButton { label: "Keep"; variant: AppButtonVariant.Text; onPressed: {} },
                            AppButton { label: "Delete"; variant: AppButtonVariant.Secondary; onPressed: {} }
                        ]
                    }
                }
                Column {
                    spacing: 10
                    anchors.verticalCenter: parent.verticalCenter
                    AppButton {
                        label: "Open confirmation"
                        variant: AppButtonVariant.Secondary
                        onPressed: root.gallery.confirm(root, false)
                    }
                    AppButton {
                        label: "Open destructive"
                        variant: AppButtonVariant.Text
                        onPressed: root.gallery.confirm(root, true)
                    }
                }
            }
        }

        KitGallerySection {
            title: "Empty and loading states"
            Row {
                width: parent.width
                spacing: 12
                AppCard {
                    width: (parent.width - 12) * 0.62
                    height: 236
                    variant: AppCardVariant.Tinted
                    AppEmptyState {
                        anchors.fill: parent
                        icon: "bookmark_border"
                        title: "No bookmarks yet"
                        message: "Save a du'a or an ayah and it waits for you here."
                        action: AppButton { label: "Browse du'a"; size: AppButtonSize.Small; onPressed: {} }
                    }
                }
                AppCard {
                    width: (parent.width - 12) * 0.38
                    height: 236
                    variant: AppCardVariant.Tinted
                    AppLoadingView { anchors.fill: parent }
                }
            }
        }

        KitGallerySection {
            title: "Prayer icons"
            AppCard {
                width: parent.width
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 28
                    Repeater {
                        model: ["Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"]
                        Column {
                            required property string modelData
                            spacing: 8
                            PrayerSvgIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                size: 40
                                svg: PrayerIcons.getSvgForPrayer(modelData)
                                color: Theme.colors.primary
                            }
                            Row {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 6
                                PrayerSvgIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    svg: PrayerIcons.getSvgForPrayer(modelData)
                                    color: Theme.colors.textSecondary
                                }
                                AppText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData
                                    style: AppTypography.titleSmall
                                    color: Theme.colors.textSecondary
                                }
                            }
                        }
                    }
                }
            }
        }

        KitGallerySection {
            title: "Offline animation"
            Rectangle {
                width: parent.width
                height: 420
                radius: 16
                // The animation brings its own colours, made for a light surface.
                color: "#FAFAFA"
                OfflineAnimation {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    onRetry: root.gallery.showToast("Trying again")
                }
            }
        }

        KitGallerySection {
            title: "Screen and page transitions"
            Rectangle {
                width: parent.width
                height: 300
                radius: 16
                clip: true
                color: Theme.colors.background

                PageTransitionStack {
                    id: stack
                    anchors.fill: parent
                    initialItem: Component {
                        AppScreen {
                            title: "Journey"
                            actions: [ AppIcon { name: "more_vert"; color: Theme.colors.textPrimary } ]
                            Column {
                                anchors.centerIn: parent
                                spacing: 10
                                AppText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: "Open the next page with a route"
                                    style: AppTypography.bodyMedium
                                    color: Theme.colors.textSecondary
                                }
                                Row {
                                    spacing: 8
                                    AppButton { label: "Journey step"; size: AppButtonSize.Small; onPressed: stack.pushPage(nextPage, { heading: "Journey step" }, PageTransitions.JourneyStep) }
                                    AppButton { label: "Fade and scale"; size: AppButtonSize.Small; onPressed: stack.pushPage(nextPage, { heading: "Fade and scale" }, PageTransitions.FadeScale) }
                                    AppButton { label: "Zoom and fade"; size: AppButtonSize.Small; onPressed: stack.pushPage(nextPage, { heading: "Zoom and fade" }, PageTransitions.ZoomFade) }
                                }
                            }
                        }
                    }
                }
                // The frame over the pages, whose square corners it would otherwise cover.
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "transparent"
                    border.width: 1
                    border.color: AppColors.withOpacity(Theme.colors.textTertiary, 0.3)
                }
                Component {
                    id: nextPage
                    AppScreen {
                        property string heading
                        title: heading
                        AppEmptyState {
                            anchors.fill: parent
                            icon: "check_circle"
                            title: "Arrived"
                            message: "Go back with the arrow to play the route in reverse."
                        }
                    }
                }
            }
        }
    }
}
