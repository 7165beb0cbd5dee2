import QtQuick
import Miqvera

// Prayer Calendar: a month of logged prayers (rest days tinted) and the
// selected day's times under it. The model does the work.
AppScreen {
    id: screen
    objectName: "prayerCalendarScreen"

    property PrayerCalendarModel model: PrayerCalendarModel {}

    topInset: PhoneSystem.safeTop
    title: "Prayer Calendar"

    Flickable {
        id: body
        objectName: "prayerCalendarBody"
        readonly property var insets: AppKit.centeredInsets(width, 16, 0, 36)

        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, content.height + insets.top + insets.bottom)

        Column {
            id: content
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 16

            PrayerMonthCard {
                width: content.width
                model: screen.model
            }

            // The day area cross-fades between its states and between days.
            Item {
                id: dayArea
                objectName: "prayerDayArea"
                width: content.width
                height: loader.item ? loader.item.height : 0
                Behavior on height { NumberAnimation { duration: 280 } }

                Loader {
                    id: loader
                    width: dayArea.width
                    readonly property string key: screen.model.dayState + "|" + screen.model.dayKey
                    onKeyChanged: fade.restart()
                    sourceComponent: screen.model.dayState === PrayerCalendarModel.Loading ? loadingCard
                        : screen.model.dayState === PrayerCalendarModel.Failed ? failedCard
                        : screen.model.dayState === PrayerCalendarModel.Times ? timesCard : null
                    NumberAnimation {
                        id: fade
                        target: loader
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 280
                    }
                }
            }
        }
    }

    Component {
        id: loadingCard
        Rectangle {
            objectName: "prayerDayLoading"
            height: 220
            radius: 24
            color: Theme.colors.backgroundCard
            AppSpinner {
                anchors.centerIn: parent
                size: 32
                strokeWidth: 2.5
                color: Theme.colors.primary
            }
        }
    }

    Component {
        id: failedCard
        Rectangle {
            objectName: "prayerDayFailed"
            height: failedColumn.height + 48
            radius: 24
            color: Theme.colors.backgroundCard
            Column {
                id: failedColumn
                y: 24
                width: parent.width
                spacing: 12
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "cloud_off"
                    size: 48
                    color: Theme.colors.textSecondary
                }
                AppText {
                    width: parent.width - 32
                    x: 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.model.errorText
                    style: AppTypography.base(400, 14)
                    color: Theme.colors.textSecondary
                }
            }
        }
    }

    Component {
        id: timesCard
        PrayerTimesCard { model: screen.model }
    }
}
