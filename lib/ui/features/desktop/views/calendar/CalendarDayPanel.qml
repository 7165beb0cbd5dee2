import QtQuick
import Miqvera

// The selected day beside the grid: its dates, its prayer times and the
// shown month's events. The card scrolls on its own.
DesktopCard {
    id: root

    required property DayPanelModel panel

    function paletteColor(role) { return role.length > 0 ? Theme.desktopPalette[role] : "transparent" }

    radius: 20
    borderWidth: 1
    padding: 0

    Flickable {
        objectName: "panelScroller"
        width: root.width
        height: root.height
        contentWidth: width
        contentHeight: column.height + 44
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 22
            y: 22
            width: parent.width - 44
            spacing: 0

            AppText {
                objectName: "panelEyebrow"
                text: root.panel.eyebrow
                style: DesktopType.eyebrow(10)
                color: Theme.desktopPalette.highlight
            }
            Item { width: 1; height: 10 }
            Item {
                objectName: "panelHijri"
                visible: root.panel.hasHijri
                width: parent.width
                // The month sits on the day's baseline, so it may reach lower.
                height: Math.max(hijriDay.height, hijriMonth.y + hijriMonth.height)
                AppText {
                    id: hijriDay
                    text: root.panel.hijriDay
                    style: DesktopType.numeral(32)
                    color: Theme.desktopPalette.text
                }
                AppText {
                    id: hijriMonth
                    // Both texts end on the same line.
                    x: hijriDay.width + 10
                    y: hijriDay.y + hijriDay.baselineOffset - baselineOffset
                    width: parent.width - x
                    text: root.panel.hijriMonth
                    style: DesktopType.serif(28)
                    color: Theme.desktopPalette.text
                    wrapMode: Text.Wrap
                }
            }
            AppText {
                objectName: "panelGregorian"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.panel.gregorianLine
                style: DesktopType.sans(13, 500)
                color: Theme.desktopPalette.text2
            }
            Item { visible: arabic.visible; width: 1; height: 6 }
            AppText {
                id: arabic
                objectName: "panelArabic"
                visible: text.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: root.panel.arabicDate
                style: DesktopType.arabicDate(18)
                color: Theme.desktopPalette.text2
            }

            Item { width: 1; height: 18 }
            Rectangle { width: parent.width; height: 1; color: Theme.desktopPalette.line }
            Item { width: 1; height: 18 }

            AppText {
                text: "PRAYER TIMES"
                style: DesktopType.eyebrow(10)
                color: Theme.desktopPalette.text3
            }
            Item { width: 1; height: 10 }
            AppText {
                objectName: "panelTimesNote"
                visible: text.length > 0
                text: root.panel.timesNote
                style: DesktopType.sans(12)
                color: Theme.desktopPalette.text3
            }
            Repeater {
                model: root.panel.rows
                Item {
                    required property var modelData
                    required property int index
                    objectName: "prayerRow_" + index
                    width: column.width
                    height: 30
                    SkySwatch {
                        name: modelData.name
                        size: 12
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    AppText {
                        objectName: "prayerLabel"
                        x: 22
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        style: DesktopType.sans(13, modelData.current ? 600 : 500)
                        color: modelData.current ? Theme.desktopPalette.text : Theme.desktopPalette.text2
                    }
                    AppText {
                        objectName: "prayerTime"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.time
                        // The numeral face: every digit has one advance.
                        style: DesktopType.numeral(13, modelData.current ? 600 : 400)
                        color: modelData.current ? Theme.desktopPalette.highlight : Theme.desktopPalette.text2
                    }
                }
            }
            AppText {
                objectName: "panelRuleNote"
                visible: text.length > 0
                width: column.width
                topPadding: 6
                wrapMode: Text.Wrap
                text: root.panel.ruleNote
                style: DesktopType.sans(11, 400, 1.5)
                color: Theme.desktopPalette.text3
            }

            Item { width: 1; height: 18 }
            Rectangle { width: parent.width; height: 1; color: Theme.desktopPalette.line }
            Item { width: 1; height: 18 }

            AppText {
                text: root.panel.eventsHeading
                style: DesktopType.eyebrow(10)
                color: Theme.desktopPalette.text3
            }
            Item { width: 1; height: 10 }
            Repeater {
                model: root.panel.events
                Item {
                    required property var modelData
                    required property int index
                    objectName: "monthEvent_" + index
                    width: column.width
                    height: eventText.height + 12
                    Rectangle {
                        y: 6
                        width: 7
                        height: 7
                        radius: 3.5
                        color: root.paletteColor(modelData.color)
                    }
                    Column {
                        id: eventText
                        x: 17
                        width: parent.width - x
                        AppText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: modelData.title
                            style: DesktopType.sans(13, 500)
                            color: Theme.desktopPalette.text
                        }
                        AppText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: modelData.detail
                            style: DesktopType.sans(11)
                            color: Theme.desktopPalette.text3
                        }
                    }
                }
            }
            Item { width: 1; height: 12 }
            AppText {
                objectName: "panelNote"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.panel.closingNote
                style: DesktopType.sans(11, 400, 1.5)
                color: Theme.desktopPalette.text3
            }
        }
    }
}
