import QtQuick
import Miqvera

// The selected day's times: date and Hijri date, the rest-day banner, one
// row per prayer (the current one highlighted) and the timetable's extras.
Rectangle {
    id: card
    objectName: "prayerTimesCard"

    required property PrayerCalendarModel model

    height: column.height + 32
    radius: 24
    color: Theme.colors.backgroundCard

    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 0

        Item {
            width: column.width
            height: headerText.height + 12
            Column {
                id: headerText
                width: parent.width - (todayPill.visible ? todayPill.width + 8 : 0)
                spacing: 2
                AppText {
                    objectName: "prayerDayTitle"
                    width: parent.width
                    elide: Text.ElideRight
                    text: card.model.dayTitle
                    style: AppTypography.base(600, 15)
                    color: Theme.colors.textPrimary
                }
                AppText {
                    objectName: "prayerDayHijri"
                    visible: text !== ""
                    text: card.model.hijriText
                    style: AppTypography.base(500, 13)
                    color: Theme.colors.primary
                }
            }
            Rectangle {
                id: todayPill
                objectName: "dayTodayPill"
                visible: card.model.selectedIsToday
                anchors.right: parent.right
                width: todayText.implicitWidth + 20
                height: todayText.implicitHeight + 8
                radius: 20
                color: Qt.alpha(Theme.colors.primary, 0.12)
                AppText {
                    id: todayText
                    anchors.centerIn: parent
                    text: "Today"
                    style: AppTypography.base(600, 11.5)
                    color: Theme.colors.primary
                }
            }
        }
        Rectangle {
            width: column.width
            height: 1
            color: Qt.alpha(Theme.colors.textTertiary, 0.12)
        }
        Item { width: 1; height: card.model.selectedIsRestDay ? 12 : 4 }
        Rectangle {
            objectName: "restDayBanner"
            visible: card.model.selectedIsRestDay
            width: column.width
            height: visible ? bannerText.height + 20 : 0
            radius: 14
            color: Qt.rgba(0x9B / 255, 0xC7 / 255, 0xF5 / 255, 0.16)
            border.color: Qt.rgba(0x9B / 255, 0xC7 / 255, 0xF5 / 255, 0.35)
            AppIcon {
                id: spa
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "spa_outlined"
                size: 17
                color: "#6FA8DC"
            }
            AppText {
                id: bannerText
                anchors.left: spa.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                text: "Rest day - streak protected. Dhikr stays fully open."
                style: AppTypography.base(500, 12.5)
                color: Theme.colors.textPrimary
            }
        }
        Item { width: 1; height: card.model.selectedIsRestDay ? 8 : 0 }
        Repeater {
            model: card.model.rows
            delegate: Rectangle {
                id: row
                required property var modelData
                readonly property bool current: modelData.current
                readonly property bool extra: modelData.extra
                objectName: "prayerRow_" + modelData.prayer
                width: column.width
                height: extra ? 40 : 52
                color: current ? Qt.alpha(Theme.colors.primary, 0.07) : "transparent"
                radius: current ? 10 : 0
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Qt.alpha(Theme.colors.textTertiary, 0.08)
                }
                PrayerIcon {
                    visible: !row.extra
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    prayer: row.modelData.prayer
                    color: row.current ? Theme.colors.primary : Theme.colors.textSecondary
                }
                Text {
                    x: row.extra ? 34 + 8 : 40
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    font.family: AppTypography.base(500, 15).font.family
                    font.pixelSize: row.extra ? 13.5 : 15
                    font.weight: row.current ? Font.DemiBold : Font.Medium
                    font.italic: row.extra
                    color: row.extra ? Theme.colors.textSecondary
                         : row.current ? Theme.colors.primary : Theme.colors.textPrimary
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        objectName: "prayerTime"
                        anchors.verticalCenter: parent.verticalCenter
                        // A time the timetable could not parse is shown as it came.
                        text: row.modelData.time
                        textFormat: Text.PlainText
                        font.family: AppTypography.base(400, 15).font.family
                        font.pixelSize: row.extra ? 13.5 : 15
                        font.weight: row.current ? Font.DemiBold : Font.Normal
                        color: row.current ? Theme.colors.primary : Theme.colors.textSecondary
                    }
                    Rectangle {
                        visible: row.current
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7
                        height: 7
                        radius: 3.5
                        color: Theme.colors.primary
                    }
                }
            }
        }
    }
}
