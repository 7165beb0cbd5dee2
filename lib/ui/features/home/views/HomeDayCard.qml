import QtQuick
import Miqvera

// The selected day: its title and Hijri date, the mark pill or the history
// chip, and the six-column timeline. A fling sideways changes the day; a new
// day fades in from slightly to the right.
Item {
    id: root

    property HomeScreenModel model

    height: card.height

    Item {
        id: card
        width: parent.width
        height: body.height + 36

        AppCard {
            anchors.fill: parent
            padding: 0
        }

        Column {
            id: body
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 18

            Item {
                width: parent.width
                height: titles.height
                Column {
                    id: titles
                    width: parent.width - badge.width - 12
                    spacing: 2
                    AppText {
                        objectName: "homeDayTitle"
                        width: parent.width
                        elide: Text.ElideRight
                        text: root.model.dayTitle
                        style: AppTypography.base(700, 17)
                        color: Theme.colors.textPrimary
                    }
                    AppText {
                        objectName: "homeDayHijri"
                        width: parent.width
                        elide: Text.ElideRight
                        text: root.model.dayHijri
                        style: AppTypography.base(500, 12)
                        color: Theme.colors.textSecondary
                    }
                }
                Rectangle {
                    id: badge
                    objectName: "homeDayBadge"
                    readonly property string kind: root.model.dayBadge
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeRow.implicitWidth + (kind === "salawat" ? 0 : 24)
                    height: 32
                    radius: 16
                    color: kind === "mark" ? (root.model.markAmber ? "#F57F17" : Theme.colors.primary)
                         : kind === "fix" ? Qt.rgba(0.5, 0.5, 0.5, 0.14) : "transparent"
                    Row {
                        id: badgeRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            visible: badge.kind !== "salawat"
                            name: badge.kind === "mark" ? "check" : "history"
                            size: 15
                            color: badge.kind === "mark" ? AppColors.textOn(badge.color) : Theme.colors.textSecondary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        AppText {
                            objectName: "homeDayBadgeText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model.markText
                            style: badge.kind === "salawat" ? AppArabicTypography.header(600, 15)
                                                           : AppTypography.base(600, 12)
                            color: badge.kind === "mark" ? AppColors.textOn(badge.color)
                                 : badge.kind === "fix" ? Theme.colors.textSecondary : Theme.colors.primary
                        }
                    }
                    TapHandler {
                        enabled: badge.kind === "mark"
                        onTapped: root.model.markCurrent()
                    }
                }
            }

            Item {
                id: timeline
                objectName: "homeTimeline"
                readonly property real column: width / 6
                // Six columns share the card's width. Where two neighbours'
                // names would meet (a narrow phone: "Sunrise" by "Jummah"),
                // every other name drops a row below, at its own size.
                readonly property real pillGap: 4
                readonly property bool staggered: {
                    for (let i = 0; i < entries.count; ++i) {
                        const a = entries.itemAt(i)
                        for (let j = 0; a && j < entries.count; ++j) {
                            const b = entries.itemAt(j)
                            if (b && b.column === a.column + 1
                                    && (a.pillWidth + b.pillWidth) / 2 + pillGap > column)
                                return true
                        }
                    }
                    return false
                }
                readonly property real pillHeight: {
                    let tallest = 0
                    for (let i = 0; i < entries.count; ++i) {
                        const entry = entries.itemAt(i)
                        if (entry)
                            tallest = Math.max(tallest, entry.pillHeight)
                    }
                    return tallest
                }
                width: parent.width
                height: 78 + (staggered ? pillHeight + pillGap : 0)

                Rectangle {
                    x: timeline.column / 2
                    y: 10
                    width: timeline.width - timeline.column
                    height: 3
                    radius: 1.5
                    color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.12)
                }
                Rectangle {
                    objectName: "homeProgressLine"
                    x: timeline.column / 2
                    y: 10
                    width: root.model.progressColumn * timeline.column
                    height: 3
                    radius: 1.5
                    color: Theme.colors.primary
                    Behavior on width { NumberAnimation { duration: 650; easing.type: Easing.InOutCubic } }
                }

                Repeater {
                    id: entries
                    model: root.model.timeline
                    delegate: Item {
                        id: entry
                        required property int column
                        required property int slotIndex
                        required property bool sunrise
                        required property string label
                        required property string time
                        required property string entryState
                        required property bool tappable
                        required property color ring
                        required property color glow
                        required property color fill
                        required property string icon
                        required property color iconColor
                        required property color labelColor
                        required property color tint
                        required property color timeColor
                        required property bool big

                        // The column's middle, where the dot sits and the name is centred.
                        readonly property real middle: (column + 0.5) * timeline.column
                        readonly property real pillWidth: labels.implicitWidth + 8
                        readonly property real pillHeight: labels.implicitHeight + 6
                        readonly property bool lowered: timeline.staggered && column % 2 === 1

                        objectName: sunrise ? "homeEntrySunrise" : "homeEntry" + slotIndex
                        width: Math.max(timeline.column, pillWidth)
                        x: Math.max(0, Math.min(timeline.width - width, middle - width / 2))
                        height: timeline.height

                        Rectangle {
                            visible: entry.glow.a > 0
                            anchors.centerIn: dot
                            width: dot.width + 10
                            height: width
                            radius: width / 2
                            color: entry.glow
                            opacity: 0.5
                        }
                        Rectangle {
                            id: dot
                            x: entry.middle - entry.x - width / 2
                            y: 11.5 - height / 2
                            width: entry.big ? 24 : 22
                            height: width
                            radius: width / 2
                            color: entry.fill
                            border.width: 2
                            border.color: entry.ring
                            Behavior on width { NumberAnimation { duration: 650; easing.type: Easing.InOutCubic } }
                            Behavior on color { ColorAnimation { duration: 650 } }
                            AppIcon {
                                anchors.centerIn: parent
                                visible: entry.icon.length > 0
                                name: entry.icon
                                size: 13
                                color: entry.iconColor
                            }
                        }
                        Rectangle {
                            objectName: "homeEntryPill"
                            x: Math.max(0, Math.min(entry.width - width, entry.middle - entry.x - width / 2))
                            y: dot.y + dot.height + 8 + (entry.lowered ? timeline.pillHeight + timeline.pillGap : 0)
                            width: entry.pillWidth
                            height: entry.pillHeight
                            radius: 8
                            color: entry.tint
                            Column {
                                id: labels
                                anchors.centerIn: parent
                                Text {
                                    objectName: "homeEntryLabel"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: entry.label
                                    font.family: AppFonts.poppins
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: entry.labelColor
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: entry.time
                                    font.family: AppFonts.poppinsNumeral
                                    font.pixelSize: 11
                                    color: entry.timeColor
                                }
                            }
                        }
                        TapHandler {
                            enabled: entry.tappable
                            onTapped: root.model.tapEntry(entry.slotIndex)
                        }
                    }
                }
            }
        }

        DragHandler {
            id: swipe
            target: null
            yAxis.enabled: false
            onActiveChanged: {
                if (!active)
                    root.model.swipe(centroid.velocity.x)
            }
        }
    }

    Connections {
        id: dayWatch
        target: root.model
        property int shown: 0
        function onChanged() {
            if (root.model.selectedOffset === shown)
                return
            shown = root.model.selectedOffset
            dayChange.restart()
        }
    }
    Component.onCompleted: dayWatch.shown = root.model.selectedOffset
    ParallelAnimation {
        id: dayChange
        NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: 350; easing.type: Easing.InOutCubic }
        NumberAnimation { target: card; property: "x"; from: root.width * 0.06; to: 0; duration: 350; easing.type: Easing.InOutCubic }
    }
}
