import QtQuick
import Miqvera

// The Calendar section: a Hijri or Gregorian month as a grid of days beside
// the selected day's panel. The page makes its own model, so a fresh visit
// starts in Hijri mode on today's month.
Item {
    id: root

    readonly property DesktopCalendarModel calendar: calendarModel

    DesktopCalendarModel { id: calendarModel }
    Component.onCompleted: calendarModel.load()

    DesktopPage {
        anchors.fill: parent
        scrollable: false
        maxWidth: 1200
        eyebrow: calendarModel.eyebrow
        title: calendarModel.title
        subtitle: calendarModel.subtitle
        titleTrailing: [
            AppText {
                objectName: "ornamentYear"
                visible: text.length > 0
                text: calendarModel.ornamentYear
                style: DesktopType.numeral(40)
                color: Theme.desktopPalette.text3
            },
            AppText {
                objectName: "ornamentArabic"
                visible: text.length > 0
                text: calendarModel.ornamentArabic
                style: DesktopType.arabicDate(34)
                color: Theme.desktopPalette.highlight
            }
        ]
        actions: Row {
            spacing: 10
            DesktopSegmented {
                objectName: "modeSwitch"
                anchors.verticalCenter: parent.verticalCenter
                segments: [{ value: 0, label: "Hijri" }, { value: 1, label: "Gregorian" }]
                value: calendarModel.mode
                onChanged: (value) => calendarModel.setMode(value)
            }
            DesktopButton {
                objectName: "todayButton"
                anchors.verticalCenter: parent.verticalCenter
                label: "Today"
                variant: AppButtonVariant.Secondary
                size: AppButtonSize.Small
                onPressed: calendarModel.goToday()
            }
            CalendarRoundButton {
                objectName: "previousMonth"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "caret-left"
                tooltip: "Previous month"
                onTapped: calendarModel.step(-1)
            }
            CalendarRoundButton {
                objectName: "nextMonth"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "caret-right"
                tooltip: "Next month"
                onTapped: calendarModel.step(1)
            }
        }
        body: Component {
            Item {
                id: body

                Binding { target: calendarModel; property: "availableWidth"; value: body.width }

                AppSpinner {
                    objectName: "calendarLoading"
                    visible: calendarModel.loading
                    anchors.centerIn: parent
                    strokeWidth: 2.4
                    color: Theme.desktopPalette.highlight
                }

                Column {
                    objectName: "calendarFailure"
                    visible: !calendarModel.loading && calendarModel.hasError
                    anchors.centerIn: parent
                    width: Math.min(parent.width, 420)
                    spacing: 12
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Calendar unavailable"
                        style: DesktopType.serif(30)
                        color: Theme.desktopPalette.text
                    }
                    AppText {
                        objectName: "calendarError"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: calendarModel.error
                        style: DesktopType.sans(13)
                        color: Theme.desktopPalette.text2
                    }
                    Item { width: 1; height: 4 }
                    DesktopButton {
                        objectName: "tryAgain"
                        anchors.horizontalCenter: parent.horizontalCenter
                        label: "Try again"
                        variant: AppButtonVariant.Primary
                        size: AppButtonSize.Medium
                        onPressed: calendarModel.load()
                    }
                }

                Loader {
                    objectName: "calendarMonth"
                    anchors.fill: parent
                    // A new month view per load, so the panel starts afresh.
                    active: !calendarModel.loading && !calendarModel.hasError && calendarModel.dayCount > 0
                    sourceComponent: Item {
                        CalendarMonthGrid {
                            objectName: "monthGrid"
                            calendar: calendarModel
                            width: parent.width - calendarModel.panelWidth - calendarModel.gap
                            height: parent.height
                        }
                        CalendarDayPanel {
                            objectName: "dayPanel"
                            panel: calendarModel.panel
                            x: parent.width - width
                            width: calendarModel.panelWidth
                            height: parent.height
                        }
                    }
                }
            }
        }
    }
}
