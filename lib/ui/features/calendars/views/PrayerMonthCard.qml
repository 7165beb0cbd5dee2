import QtQuick
import Miqvera

// The calendar card: month header with its "Today" pill, weekday row and
// the day grid, one square cell per day.
Rectangle {
    id: card
    objectName: "prayerMonthCard"

    required property PrayerCalendarModel model
    readonly property real cellSize: (width - 24) / 7

    height: column.height + 24
    radius: 24
    color: Theme.colors.backgroundCard

    Column {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 0

        Item {
            width: column.width
            height: 44
            Row {
                anchors.centerIn: parent
                spacing: 4
                AppIcon {
                    objectName: "previousMonth"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_left"
                    color: Theme.colors.textSecondary
                    TapHandler { onTapped: card.model.changeMonth(-1) }
                }
                AppText {
                    objectName: "prayerMonthTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 150
                    horizontalAlignment: Text.AlignHCenter
                    text: card.model.monthTitle
                    style: AppTypography.base(700, 16)
                    color: Theme.colors.textPrimary
                }
                AppIcon {
                    objectName: "nextMonth"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    color: Theme.colors.textSecondary
                    TapHandler { onTapped: card.model.changeMonth(1) }
                }
            }
            Rectangle {
                objectName: "monthTodayPill"
                visible: card.model.showMonthToday
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: pillText.implicitWidth + 24
                height: pillText.implicitHeight + 10
                radius: height / 2
                color: Qt.alpha(Theme.colors.primary, 0.1)
                AppText {
                    id: pillText
                    anchors.centerIn: parent
                    text: "Today"
                    style: AppTypography.base(600, 12.5)
                    color: Theme.colors.primary
                }
                TapHandler { onTapped: card.model.goToday() }
            }
        }
        Item { width: 1; height: 8 }
        Row {
            Repeater {
                model: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
                delegate: AppText {
                    required property string modelData
                    width: card.cellSize
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    style: AppTypography.base(600, 11.5)
                    color: Theme.colors.textTertiary
                }
            }
        }
        Item { width: 1; height: 4 }
        Grid {
            id: grid
            objectName: "prayerDayGrid"
            columns: 7
            Repeater {
                model: card.model.grid
                delegate: Item {
                    id: cell
                    required property int index
                    required property int day
                    required property int look
                    required property real barOpacity
                    readonly property bool selected: look === PrayerMonthGridModel.Selected
                    readonly property bool today: look === PrayerMonthGridModel.Today
                                                  || look === PrayerMonthGridModel.TodayRest
                    readonly property bool rest: look === PrayerMonthGridModel.Rest
                                                 || look === PrayerMonthGridModel.TodayRest

                    width: card.cellSize
                    height: card.cellSize
                    Rectangle {
                        visible: cell.look !== PrayerMonthGridModel.Blank
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 10
                        color: cell.selected ? Theme.colors.primary
                             : cell.rest ? Qt.rgba(0x9B / 255, 0xC7 / 255, 0xF5 / 255, 0.16) : "transparent"
                        border.width: cell.today ? 1.5 : 0
                        border.color: Theme.colors.primary
                        Column {
                            anchors.centerIn: parent
                            spacing: 3
                            AppText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.day
                                style: AppTypography.base(cell.selected || cell.today ? 700 : 500, 13.5)
                                color: cell.selected ? Theme.colors.onPrimary : cell.today ? Theme.colors.primary : Theme.colors.textPrimary
                            }
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 14
                                height: 3
                                radius: 2
                                color: cell.selected ? Theme.colors.onPrimary : Theme.colors.primary
                                opacity: cell.barOpacity > 0 ? cell.barOpacity : 0
                            }
                        }
                        TapHandler { onTapped: card.model.selectCell(cell.index) }
                    }
                }
            }
        }
    }
}
