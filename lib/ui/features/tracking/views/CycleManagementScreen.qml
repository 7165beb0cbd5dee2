import QtQuick
import QtQuick.Controls
import Miqvera

// Rest periods: the running one and how far it has gone, a calendar on which
// two taps pick a new one, its save, and the history. The page model holds
// every rule and text; the dialogs report back to it.
Item {
    id: screen
    objectName: "cycleManagementScreen"

    property CycleManagementPageModel model: CycleManagementPageModel {}
    readonly property color accent: "#6FA8DC"
    readonly property color soft: "#9BC7F5"

    component RoundButton: Item {
        id: round
        property string icon
        property color tint: "white"
        signal pressed()
        width: 36
        height: 36
        Accessible.role: Accessible.Button
        Rectangle { anchors.fill: parent; radius: width / 2; color: Qt.rgba(1, 1, 1, 0.14) }
        AppIcon { anchors.centerIn: parent; name: round.icon; size: 20; color: round.tint }
        TapHandler { onTapped: round.pressed() }
    }

    component Pill: Rectangle {
        id: pill
        property string label
        property string icon
        property color fill: screen.accent
        property color ink: "white"
        property bool active: true
        signal pressed()
        height: 48
        radius: height / 2
        color: fill
        opacity: active ? 1 : 0.4
        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIcon { visible: pill.icon !== ""; name: pill.icon; size: 20; color: pill.ink; anchors.verticalCenter: parent.verticalCenter }
            AppText { text: pill.label; style: AppTypography.base(600, 15); color: pill.ink; anchors.verticalCenter: parent.verticalCenter }
        }
        TapHandler { enabled: pill.active; onTapped: pill.pressed() }
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.background }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Cycle"
        subtitle: "Rest is part of the rhythm"
        watermark: "رِفْق"
        colors: ["#12233A", "#244A72", "#6FA8DC"]
        topInset: PhoneSystem.safeTop
        leading: AppHeaderBandBackButton {}
        actions: [infoButton]
        footer: screen.model.hasActive ? protectedPill : null
    }
    AppHeaderBandAction {
        id: infoButton
        objectName: "infoButton"
        icon: "info_outline"
        onPressed: infoDialog.open()
    }
    Rectangle {
        id: protectedPill
        objectName: "protectedPill"
        visible: screen.model.hasActive
        width: pillRow.width + 24
        height: 30
        radius: 15
        color: Qt.rgba(1, 1, 1, 0.16)
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon { name: "spa"; size: 16; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            AppText { text: screen.model.protectedLabel; style: AppTypography.base(600, 12); color: "white"; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    AppSpinner {
        objectName: "loadingSpinner"
        visible: screen.model.loading
        anchors.horizontalCenter: parent.horizontalCenter
        y: header.height + (parent.height - header.height - height) / 2
    }

    Flickable {
        id: body
        objectName: "cycleList"
        readonly property var insets: AppKit.centeredInsets(width)
        visible: !screen.model.loading
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentHeight: content.height + 20 + 32

        Column {
            id: content
            x: body.insets.left
            y: 20
            width: body.width - body.insets.left - body.insets.right
            spacing: 16

            AppCard {
                objectName: "activeCard"
                visible: screen.model.hasActive
                width: parent.width
                variant: AppCardVariant.Tinted
                Column {
                    width: parent.width
                    spacing: 10
                    Item {
                        width: parent.width
                        height: 36
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            AppIcon { name: "ac_unit"; size: 20; color: screen.accent; anchors.verticalCenter: parent.verticalCenter }
                            AppText { text: "Active rest period"; style: AppTypography.base(600, 15); color: Theme.colors.textPrimary; anchors.verticalCenter: parent.verticalCenter }
                        }
                        RoundButton {
                            objectName: "adjustButton"
                            anchors.right: parent.right
                            icon: "tune"
                            tint: screen.accent
                            onPressed: screen.model.startAdjust()
                        }
                    }
                    AppText { objectName: "dayOf"; text: screen.model.dayOfText; style: AppTypography.base(700, 26); color: Theme.colors.textPrimary }
                    Rectangle {
                        width: parent.width
                        height: 8
                        radius: 4
                        color: AppColors.withOpacity(screen.accent, 0.2)
                        Rectangle { width: parent.width * screen.model.progress; height: parent.height; radius: 4; color: screen.accent }
                    }
                    AppText { width: parent.width; wrapMode: Text.Wrap; text: screen.model.protectedUntilText; style: AppTypography.base(400, 13); color: Theme.colors.textSecondary }
                }
            }

            Loader {
                id: calendarLoader
                // Dropped while loading and built fresh afterwards.
                active: !screen.model.loading
                width: parent.width
                sourceComponent: AppCard {
                    objectName: "calendarCard"
                    // Not from its parent: a card being let go has none any more.
                    width: calendarLoader.width
                    Column {
                        id: calendarColumn
                        width: parent.width
                        spacing: 8
                        readonly property var grid: screen.model.calendar
                        Item {
                            width: parent.width
                            height: 36
                            RoundButton { objectName: "previousMonth"; icon: "chevron_left"; tint: Theme.colors.textPrimary; opacity: calendarColumn.grid.canShowPrevious ? 1 : 0.3; onPressed: calendarColumn.grid.showPreviousMonth() }
                            AppText { anchors.centerIn: parent; objectName: "monthTitle"; text: calendarColumn.grid.title; style: AppTypography.base(600, 16); color: Theme.colors.textPrimary }
                            RoundButton { anchors.right: parent.right; objectName: "nextMonth"; icon: "chevron_right"; tint: Theme.colors.textPrimary; opacity: calendarColumn.grid.canShowNext ? 1 : 0.3; onPressed: calendarColumn.grid.showNextMonth() }
                        }
                        Row {
                            Repeater {
                                model: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
                                AppText {
                                    required property string modelData
                                    width: calendarColumn.width / 7
                                    horizontalAlignment: Text.AlignHCenter
                                    text: modelData
                                    style: AppTypography.base(500, 12)
                                    color: Theme.colors.textSecondary
                                }
                            }
                        }
                        Grid {
                            id: days
                            columns: 7
                            DragHandler {
                                target: null
                                xAxis.enabled: true
                                yAxis.enabled: false
                                onActiveChanged: if (!active) {
                                    if (centroid.position.x - centroid.pressPosition.x < -40)
                                        calendarColumn.grid.showNextMonth()
                                    else if (centroid.position.x - centroid.pressPosition.x > 40)
                                        calendarColumn.grid.showPreviousMonth()
                                }
                            }
                            Repeater {
                                model: calendarColumn.grid
                                delegate: Item {
                                    id: cell
                                    required property int index
                                    required property int day
                                    required property bool present
                                    required property int look
                                    objectName: "day_" + day
                                    width: calendarColumn.width / 7
                                    height: 42
                                    visible: true
                                    Rectangle {
                                        visible: cell.present
                                        anchors.centerIn: parent
                                        width: 36
                                        height: 36
                                        radius: 18
                                        color: cell.look === RangeCalendarModel.PickedEnd ? screen.accent
                                             : cell.look === RangeCalendarModel.TodayInPeriod || cell.look === RangeCalendarModel.InPeriod ? AppColors.withOpacity(screen.soft, 0.35)
                                             : cell.look === RangeCalendarModel.Between ? AppColors.withOpacity(screen.soft, 0.2)
                                             : "transparent"
                                        border.width: cell.look === RangeCalendarModel.Today || cell.look === RangeCalendarModel.TodayInPeriod ? 1.5
                                                    : cell.look === RangeCalendarModel.InPeriod ? 1 : 0
                                        border.color: cell.look === RangeCalendarModel.InPeriod ? screen.accent : Theme.colors.primary
                                        AppText {
                                            anchors.centerIn: parent
                                            text: cell.day
                                            style: AppTypography.base(600, 14)
                                            color: cell.look === RangeCalendarModel.PickedEnd ? "white" : Theme.colors.textPrimary
                                            opacity: cell.look === RangeCalendarModel.Disabled ? 0.3 : 1
                                        }
                                    }
                                    TapHandler { enabled: cell.present; onTapped: calendarColumn.grid.tap(cell.index) }
                                }
                            }
                        }
                    }
                }
            }

            AppCard {
                objectName: "selectedCard"
                visible: screen.model.hasSelection
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 12
                    AppText { text: "SELECTED PERIOD"; style: AppTypography.base(600, 12); color: Theme.colors.textTertiary }
                    Row {
                        id: selectedEnds
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: [{ caption: "Start", value: screen.model.startText }, { caption: "End", value: screen.model.endText }]
                            delegate: Rectangle {
                                required property var modelData
                                required property int index
                                width: (selectedEnds.width - 36) / 2
                                height: 56
                                radius: 14
                                color: AppColors.withOpacity(screen.soft, 0.15)
                                Column {
                                    anchors.centerIn: parent
                                    AppText { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.caption; style: AppTypography.base(400, 11); color: Theme.colors.textSecondary }
                                    AppText { anchors.horizontalCenter: parent.horizontalCenter; objectName: index === 0 ? "startText" : "endText"; text: modelData.value; style: AppTypography.base(600, 14); color: Theme.colors.textPrimary }
                                }
                                AppIcon { visible: index === 0; x: parent.width + 4; anchors.verticalCenter: parent.verticalCenter; name: "arrow_forward"; size: 16; color: Theme.colors.textTertiary }
                            }
                        }
                    }
                    Row {
                        visible: screen.model.rangeComplete
                        spacing: 6
                        AppText { objectName: "spanText"; text: screen.model.spanText; style: AppTypography.base(600, 13); color: screen.model.spanTooLong ? Theme.colors.error : screen.accent }
                        AppText { text: "(Max 15 days)"; style: AppTypography.base(400, 12); color: Theme.colors.textSecondary }
                    }
                    Row {
                        visible: screen.model.spanTooLong
                        spacing: 6
                        AppIcon { name: "error_outline"; size: 16; color: Theme.colors.error }
                        AppText { text: "Cycle duration cannot exceed 15 days"; style: AppTypography.base(500, 12); color: Theme.colors.error }
                    }
                }
            }

            Pill {
                objectName: "saveButton"
                visible: screen.model.rangeComplete
                width: parent.width
                icon: "spa"
                label: "Save rest period"
                active: screen.model.canSave
                onPressed: screen.model.save()
            }

            Column {
                id: history
                objectName: "history"
                visible: screen.model.hasHistory
                width: parent.width
                spacing: 10
                SectionLabel { label: "History"; arabic: "سِجِلّ" }
                Repeater {
                    model: screen.model.history
                    delegate: AppCard {
                        id: entry
                        required property int index
                        required property string dates
                        required property string duration
                        width: history.width
                        Item {
                            width: parent.width
                            height: Math.max(40, entryWords.implicitHeight)
                            AppIcon { id: entryIcon; name: "calendar_today"; size: 20; color: screen.accent; anchors.verticalCenter: parent.verticalCenter }
                            Column {
                                id: entryWords
                                anchors.left: entryIcon.right
                                anchors.leftMargin: 12
                                anchors.right: deleteButton.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                AppText { width: parent.width; wrapMode: Text.Wrap; text: entry.dates; style: AppTypography.base(600, 14); color: Theme.colors.textPrimary }
                                AppText { width: parent.width; wrapMode: Text.Wrap; text: entry.duration; style: AppTypography.base(400, 12); color: Theme.colors.textSecondary }
                            }
                            RoundButton {
                                id: deleteButton
                                objectName: "delete_" + entry.index
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                icon: "delete_outline"
                                tint: Theme.colors.error
                                onPressed: screen.model.startDelete(entry.index)
                            }
                        }
                    }
                }
            }
        }
    }

    RestDialog {
        id: infoDialog
        objectName: "infoDialog"
        Row {
            spacing: 8
            AppIcon { name: "spa"; size: 22; color: "white" }
            AppText { text: "How rest periods work"; style: AppTypography.base(600, 17); color: "white" }
        }
        Repeater {
            model: [
                { icon: "touch_app", text: "Tap start and end dates on the calendar" },
                { icon: "pause", text: "Your prayer streak is protected during rest periods" },
                { icon: "schedule", text: "A rest period can be up to 15 days" },
                { icon: "do_not_disturb_on", text: "Prayer marking pauses automatically during this time" },
                { icon: "tune", text: "Adjust the active period anytime from its card" }
            ]
            delegate: Row {
                required property var modelData
                spacing: 10
                AppIcon { name: modelData.icon; size: 18; color: screen.soft }
                AppText { width: infoDialog.availableWidth - 28; wrapMode: Text.Wrap; text: modelData.text; style: AppTypography.base(400, 13); color: "white" }
            }
        }
        Pill {
            anchors.right: parent ? parent.right : undefined
            width: 110
            height: 40
            fill: "white"
            ink: "#141A2F"
            label: "Got it"
            onPressed: infoDialog.close()
        }
    }

    RestDialog {
        id: adjustDialog
        objectName: "adjustDialog"
        property var result: undefined
        readonly property AdjustCycleModel adjust: screen.model.adjust
        onClosed: screen.model.finishAdjust(result)
        Row {
            spacing: 8
            AppIcon { name: "tune"; size: 22; color: "white" }
            AppText { text: "Adjust duration"; style: AppTypography.base(600, 17); color: "white" }
        }
        AppText { text: "Move the end date of your active rest period."; style: AppTypography.base(400, 13); color: Qt.rgba(1, 1, 1, 0.75) }
        Row {
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            spacing: 18
            RoundButton { objectName: "minusButton"; icon: "remove"; onPressed: adjustDialog.adjust.decrease() }
            AppText { objectName: "offsetLabel"; anchors.verticalCenter: parent.verticalCenter; text: adjustDialog.adjust ? adjustDialog.adjust.offsetLabel : ""; style: AppTypography.base(600, 18); color: "white" }
            RoundButton { objectName: "plusButton"; icon: "add"; onPressed: adjustDialog.adjust.increase() }
        }
        AppText { text: adjustDialog.adjust ? adjustDialog.adjust.newEndText : ""; style: AppTypography.base(500, 14); color: "white" }
        AppText {
            text: adjustDialog.adjust ? adjustDialog.adjust.durationText : ""
            style: AppTypography.base(400, 13)
            color: adjustDialog.adjust && adjustDialog.adjust.tooLong ? "#FF8A80" : Qt.rgba(1, 1, 1, 0.75)
        }
        Row {
            anchors.right: parent ? parent.right : undefined
            spacing: 12
            AppButton {
                label: "Cancel"
                variant: AppButtonVariant.Text
                size: AppButtonSize.Medium
                onPressed: { adjustDialog.result = 0; adjustDialog.close() }
            }
            Pill {
                objectName: "applyButton"
                width: 100
                height: 40
                fill: "white"
                ink: "#141A2F"
                label: "Apply"
                active: adjustDialog.adjust ? !adjustDialog.adjust.tooLong : false
                opacity: active ? 1 : 0.3
                onPressed: { adjustDialog.result = adjustDialog.adjust.offset; adjustDialog.close() }
            }
        }
    }

    AppConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property int index: -1
        title: "Delete cycle?"
        message: "This cycle period will be removed from your history."
        confirmLabel: "Delete"
        destructive: true
        onFinished: (confirmed) => screen.model.finishDelete(index, confirmed)
    }

    Connections {
        target: screen.model
        function onAdjustRequested() {
            adjustDialog.result = undefined
            adjustDialog.open()
        }
        function onDeleteRequested(index) {
            deleteDialog.index = index
            deleteDialog.confirmed = false
            deleteDialog.open()
        }
    }
}
