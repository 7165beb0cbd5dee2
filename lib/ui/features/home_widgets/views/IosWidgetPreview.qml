import QtQuick
import Miqvera

// An iOS widget drawn at its real size from constant sample data: the next
// prayer (small and medium), all prayers, the schedule on glass, or a content
// sample. It is laid out left to right whatever the language, ignores the
// user's text size, and is scaled down (never up) to the width it is given.
Item {
    id: preview
    objectName: "iosWidgetPreview"

    property string widgetId
    property color accent: "white"
    property string displayMode
    property bool isLarge: true
    property bool showSunrise: false
    property bool dimPastPrayers: false
    property bool showLargeCountdown: false
    property int sampleIndex: 0
    signal sampleStep(int delta)

    readonly property IosWidgetPreviewLook look: IosWidgetPreviewLook {
        widgetId: preview.widgetId
        displayMode: preview.displayMode
        isLarge: preview.isLarge
        showSunrise: preview.showSunrise
        dimPastPrayers: preview.dimPastPrayers
        showLargeCountdown: preview.showLargeCountdown
    }
    readonly property real fit: look.scale(width)

    function white(opacity) { return Qt.rgba(1, 1, 1, opacity) }
    function tint(opacity) { return Qt.rgba(accent.r, accent.g, accent.b, opacity) }

    implicitHeight: look.size.height * fit
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    component Label: IosWidgetText { look: preview.look }
    component Hairline: Rectangle { height: 0.5 }

    // The countdown to the next prayer in the widget's display mode.
    component NextTimer: Item {
        id: timer
        property real size: 24
        readonly property bool combined: preview.look.timer === IosWidgetPreviewLook.Combined
        implicitHeight: combined ? combinedRow.height : stacked.height

        Column {
            id: combinedRow
            visible: timer.combined
            width: timer.width
            Item {
                objectName: "ios-small-combined-timer"
                width: parent.width
                height: Math.max(combinedLeft.height, combinedCountdown.height)
                Column {
                    id: combinedLeft
                    anchors.bottom: parent.bottom
                    Label { text: "remaining"; size: 9; color: preview.white(0.55) }
                    Label { text: "3:24 PM"; size: 10; weight: 500; color: preview.white(0.58) }
                }
                Label {
                    id: combinedCountdown
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    width: parent.width - combinedLeft.width - 6
                    horizontalAlignment: Text.AlignRight
                    shrinks: true
                    text: "2:00:00"
                    size: timer.size
                    weight: 700
                    color: preview.accent
                }
            }
            // Keeps the height the other modes have.
            Label { text: " "; size: 9; opacity: 0; Accessible.ignored: true }
        }
        Column {
            id: stacked
            visible: !timer.combined
            anchors.right: parent.right
            Label {
                anchors.right: parent.right
                text: preview.look.timer === IosWidgetPreviewLook.TimeOnly ? "3:24 PM" : "2:00:00"
                size: timer.size
                weight: 700
                color: preview.accent
            }
            Label {
                anchors.right: parent.right
                visible: preview.look.timer !== IosWidgetPreviewLook.TimeOnly
                text: "remaining"
                size: 9
                color: preview.white(0.55)
            }
            Label {
                anchors.right: parent.right
                visible: preview.look.timer === IosWidgetPreviewLook.Stacked
                text: "3:24 PM"
                size: 10
                weight: 500
                color: preview.white(0.58)
            }
        }
    }

    Component {
        id: small
        Item {
            Row {
                id: smallTop
                x: 12
                y: 12
                spacing: 10
                Item {
                    width: 80
                    height: 80
                    PreviewRing {
                        anchors.fill: parent
                        value: 5 / 13
                        strokeWidth: 4
                        roundCaps: true
                        color: preview.accent
                        trackColor: preview.white(0.16)
                    }
                    Label { anchors.centerIn: parent; text: "62%"; size: 14; weight: 700 }
                }
                Column {
                    id: smallName
                    anchors.verticalCenter: parent.verticalCenter
                    width: 170 - 24 - 80 - 10
                    Label { text: "NEXT"; size: 7.5; weight: 500; spacing: 0.75; color: preview.white(0.55) }
                    Label { text: "Asr"; size: 23; weight: 700; shrinks: true; width: smallName.width }
                    Label { text: "العصر"; size: 12; weight: 700; color: preview.white(0.55) }
                }
            }
            NextTimer {
                x: 12
                width: parent.width - 24
                y: parent.height - 12 - height
                size: 24
            }
        }
    }

    Component {
        id: medium
        Item {
            Item {
                id: mediumTop
                x: 16
                y: 13
                width: parent.width - 32
                height: Math.max(mediumName.height, mediumTimer.height)
                Column {
                    id: mediumName
                    Rectangle {
                        width: nextChip.width + 10
                        height: nextChip.height + 4
                        radius: 6
                        color: preview.tint(0.3)
                        Label { id: nextChip; anchors.centerIn: parent; text: "NEXT"; size: 8.5; weight: 700; spacing: 1.2 }
                    }
                    Label { text: "ASR"; size: 22; weight: 700 }
                    Label { text: "العصر"; size: 12; weight: 700; color: preview.white(0.5) }
                }
                NextTimer {
                    id: mediumTimer
                    anchors.right: parent.right
                    width: parent.width - mediumName.width - 8
                    size: 23
                }
            }
            Hairline {
                x: 16
                width: parent.width - 32
                y: (mediumTop.y + mediumTop.height + rail.y) / 2
                color: preview.white(0.12)
            }
            Row {
                id: rail
                objectName: "ios-prayer-rail"
                x: 16
                width: parent.width - 32
                y: parent.height - 13 - height
                Repeater {
                    model: preview.look.railStops
                    Item {
                        id: stop
                        required property var modelData
                        required property int index
                        readonly property bool next: modelData.highlighted
                        readonly property bool done: modelData.checked
                        readonly property bool passed: modelData.index < 3 && !done
                        width: rail.width / 5
                        height: stopColumn.height
                        Rectangle {
                            visible: stop.next
                            anchors.fill: parent
                            radius: 12
                            color: preview.white(0.18)
                        }
                        Column {
                            id: stopColumn
                            width: parent.width
                            Item {
                                width: parent.width
                                height: 14
                                Rectangle {
                                    visible: stop.index > 0
                                    y: 7
                                    width: parent.width / 2
                                    height: 1
                                    color: preview.white(0.18)
                                }
                                Rectangle {
                                    visible: stop.index < 4
                                    x: parent.width / 2
                                    y: 7
                                    width: parent.width / 2
                                    height: 1
                                    color: preview.white(0.18)
                                }
                                BlurredShadow {
                                    objectName: "ios-rail-glow"
                                    visible: stop.next
                                    anchors.centerIn: parent
                                    width: 13 + 2 * margin
                                    height: 13 + 2 * margin
                                    margin: 12
                                    radius: 6.5
                                    spread: 3
                                    blur: 5
                                    color: preview.tint(0.45)
                                }
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: stop.next ? 13 : stop.done ? 12 : 11
                                    height: width
                                    radius: width / 2
                                    color: stop.next || stop.done ? preview.accent : "transparent"
                                    border.width: stop.next || stop.done ? 0 : 1.4
                                    border.color: preview.white(stop.passed ? 0.28 : 0.35)
                                    AppIcon {
                                        visible: stop.done
                                        anchors.centerIn: parent
                                        name: "check"
                                        size: 7
                                        color: "white"
                                    }
                                }
                            }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                shrinks: true
                                text: stop.modelData.name
                                size: 9
                                weight: 500
                                spacing: 0.3
                                color: stop.next ? preview.accent : preview.white(stop.done ? 0.62 : stop.passed ? 0.38 : 0.55)
                            }
                            Label {
                                visible: preview.look.showsRailTimes
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                shrinks: true
                                text: stop.modelData.bareTime
                                size: 13
                                weight: 600
                                color: stop.next ? preview.accent : preview.white(stop.done ? 0.72 : stop.passed ? 0.34 : 0.85)
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: allPrayers
        Item {
            id: list
            readonly property bool large: preview.look.isLarge
            Column {
                id: listHead
                x: 8
                y: list.large ? 18 : 9
                width: parent.width - 16
                Item {
                    width: parent.width
                    height: Math.max(dateLine.height, city.height)
                    Label {
                        id: dateLine
                        width: parent.width - city.width - 8
                        text: list.large ? "28 SHAWWAL 1447 · 16 APR 2026" : "28 SHAWWAL 1447 · 16 APR"
                        size: list.large ? 11 : 8
                        weight: 600
                        spacing: 0.5
                        color: preview.white(0.62)
                    }
                    Label {
                        id: city
                        anchors.right: parent.right
                        text: "Colombo"
                        size: list.large ? 11 : 8
                        weight: 500
                        color: preview.white(0.5)
                    }
                }
                Item { width: 1; height: list.large ? 11 : 6 }
                Hairline { width: parent.width; color: preview.white(0.14) }
                Item {
                    objectName: "iosHero"
                    visible: preview.look.showsHero
                    width: parent.width
                    height: visible ? Math.max(heroLeft.height, heroRight.height) + 12 : 0
                    Column {
                        id: heroLeft
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 6
                        Label { text: "UP NEXT"; size: 8.5; weight: 600; spacing: 1.4; color: preview.white(0.6) }
                        Row {
                            spacing: 6
                            Label { text: "Asr"; size: 17; weight: 700 }
                            Label { anchors.bottom: parent.bottom; text: "العصر"; size: 11; color: preview.white(0.5) }
                        }
                    }
                    Column {
                        id: heroRight
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 6
                        Label { anchors.right: parent.right; text: "2:00:00"; size: 26; weight: 700; color: preview.accent }
                        Label { anchors.right: parent.right; text: "3:24 PM"; size: 11; weight: 500; color: preview.white(0.58) }
                    }
                }
                Hairline { visible: preview.look.showsHero; width: parent.width; color: preview.white(0.14) }
            }
            Column {
                id: rows
                x: 8
                y: listHead.y + listHead.height
                width: parent.width - 16
                readonly property real share: (list.height - (list.large ? 10 : 0) - y) / Math.max(1, rowRepeater.count)
                Repeater {
                    id: rowRepeater
                    model: preview.look.rows
                    Item {
                        id: row
                        required property var modelData
                        readonly property bool lit: modelData.highlighted
                        readonly property color nameColor: lit ? preview.accent : modelData.dimmed ? preview.white(0.34) : preview.white(0.78)
                        readonly property color timeColor: lit ? preview.accent : modelData.dimmed ? preview.white(0.34) : preview.white(0.62)
                        objectName: "ios-prayer-row-" + modelData.index
                        width: rows.width
                        height: list.large ? rows.share : rowName.height + 4
                        Rectangle {
                            visible: row.lit
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: rowName.height + 4
                            radius: 10
                            color: preview.tint(0.16)
                        }
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 4
                            spacing: 8
                            Item {
                                width: list.large ? 11 : 9
                                height: 1
                                AppIcon {
                                    objectName: "iosRowCheck"
                                    visible: row.modelData.checked
                                    anchors.centerIn: parent
                                    name: "check"
                                    size: list.large ? 9 : 7.5
                                    color: preview.tint(0.85)
                                }
                            }
                            Label {
                                id: rowName
                                text: row.modelData.name
                                size: list.large ? 15 : 13
                                weight: row.lit ? 600 : 400
                                color: row.nameColor
                            }
                            Label {
                                visible: row.lit
                                text: "العصر"
                                size: list.large ? 11.5 : 10
                                color: preview.tint(0.65)
                            }
                        }
                        Label {
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.time
                            size: list.large ? 15 : 13
                            weight: row.lit ? 600 : 300
                            color: row.timeColor
                        }
                    }
                }
            }
        }
    }

    Component {
        id: schedule
        Column {
            x: 12
            y: 10
            width: parent.width - 24
            Item {
                width: parent.width
                height: scheduleDay.height + 4
                Label {
                    id: scheduleDay
                    width: parent.width - scheduleDate.width - 6
                    shrinks: true
                    text: "28 SHAWWAL"
                    size: 9
                    weight: 600
                    spacing: 0.3
                    color: preview.white(0.82)
                }
                Label {
                    id: scheduleDate
                    anchors.right: parent.right
                    text: "16 APR"
                    size: 9
                    weight: 600
                    spacing: 0.3
                    color: preview.white(0.82)
                }
            }
            Hairline { width: parent.width; color: preview.white(0.16) }
            Item { width: 1; height: 3 }
            Repeater {
                model: preview.look.scheduleRows
                Item {
                    id: entry
                    required property var modelData
                    readonly property bool lit: modelData.highlighted
                    objectName: "ios-schedule-row-" + modelData.index
                    width: parent.width
                    height: 22
                    Rectangle {
                        visible: entry.lit
                        anchors.fill: parent
                        radius: 8
                        color: preview.tint(0.24)
                        border.width: 0.5
                        border.color: preview.white(0.2)
                    }
                    Label {
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.name
                        size: 12
                        weight: entry.lit ? 700 : 500
                        color: entry.lit ? "white" : preview.white(0.94)
                    }
                    Label {
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.bareTime
                        size: 13
                        weight: entry.lit ? 700 : 500
                        color: entry.lit ? "white" : preview.white(0.9)
                    }
                }
            }
        }
    }

    Item {
        id: widget
        objectName: "iosWidget"
        width: preview.look.size.width
        height: preview.look.size.height
        x: (preview.width - width) / 2
        y: (preview.implicitHeight - height) / 2
        scale: preview.fit
        clip: true

        DhuhrSkyItem {
            objectName: "ios-sky"
            visible: preview.look.background === IosWidgetPreviewLook.Sky
            anchors.fill: parent
        }
        Item {
            objectName: "ios-glass"
            visible: preview.look.background === IosWidgetPreviewLook.Glass
            anchors.fill: parent
            DiagonalGradientBox {
                anchors.fill: parent
                anchors.margins: 1
                radius: 25
                colors: [Qt.rgba(0x1C / 255, 0x29 / 255, 0x3A / 255, 0.84), Qt.rgba(0x0C / 255, 0x14 / 255, 0x23 / 255, 0.92)]
            }
            Rectangle {
                anchors.fill: parent
                radius: 26
                color: "transparent"
                border.width: 1
                border.color: preview.white(0.18)
            }
        }
        IosContentWidgetPreview {
            visible: preview.look.background === IosWidgetPreviewLook.ContentSample
            anchors.fill: parent
            widgetId: preview.widgetId
            isLarge: preview.isLarge
            sampleIndex: preview.sampleIndex
            onSampleStep: delta => preview.sampleStep(delta)
        }
        Loader {
            anchors.fill: parent
            sourceComponent: {
                switch (preview.look.content) {
                case IosWidgetPreviewLook.Small: return small
                case IosWidgetPreviewLook.Medium: return medium
                case IosWidgetPreviewLook.AllPrayers: return allPrayers
                case IosWidgetPreviewLook.Schedule: return schedule
                default: return null
                }
            }
        }
    }
}
