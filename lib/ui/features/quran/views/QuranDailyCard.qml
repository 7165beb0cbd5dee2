import QtQuick
import Miqvera

// Today's ayahs against the goal (a tap on the count opens the goal), the
// streak, ten goal segments, the place to continue from and its button.
Rectangle {
    id: root

    property var card
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    signal continueRequested()
    signal goalRequested()

    implicitHeight: column.implicitHeight + 40
    height: implicitHeight
    radius: 24
    color: palette.tint
    border.width: 1
    border.color: palette.border

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 14

        Item {
            width: parent.width
            height: 28
            QuranText {
                anchors.verticalCenter: parent.verticalCenter
                text: "YOUR DAILY READING"
                size: 11
                lineHeight: 16
                weight: 600
                color: root.palette.accent
            }
            Rectangle {
                objectName: "quranStreakPill"
                anchors.right: parent.right
                height: 28
                width: streakRow.width + 20
                radius: 14
                color: Theme.colors.backgroundCard
                Row {
                    id: streakRow
                    anchors.centerIn: parent
                    spacing: 4
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        sourceSize: Qt.size(32, 32)
                        source: QuranKit.streakImage
                    }
                    QuranText {
                        objectName: "quranStreakCount"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.card.streak
                        size: 12
                        lineHeight: 18
                        weight: 600
                        color: Theme.colors.accent
                    }
                }
            }
        }

        Item {
            objectName: "quranGoalRow"
            width: parent.width
            height: countRow.height
            Accessible.role: Accessible.Button
            Accessible.name: root.card.goalLine
            Row {
                id: countRow
                spacing: 12
                QuranText {
                    id: dailyCount
                    objectName: "quranDailyCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.card.count
                    size: 40
                    lineHeight: 48
                    weight: 600
                    color: Theme.colors.textPrimary
                }
                Column {
                    // The lines wrap beside the count rather than run past the card.
                    width: column.width - dailyCount.width - countRow.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    QuranText {
                        objectName: "quranGoalLine"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: root.card.goalLine
                        size: 14
                        lineHeight: 22
                        weight: 600
                        color: Theme.colors.textPrimary
                    }
                    QuranText {
                        objectName: "quranRemainingLine"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: root.card.remainingLine
                        size: 12
                        lineHeight: 18
                        color: Theme.colors.textSecondary
                    }
                }
            }
            TapHandler { onTapped: root.goalRequested() }
        }

        Row {
            objectName: "quranGoalSegments"
            width: parent.width
            spacing: 4
            Repeater {
                model: root.card.segments
                delegate: Item {
                    required property real modelData
                    width: (column.width - 36) / 10
                    height: 6
                    Rectangle {
                        anchors.fill: parent
                        radius: 3
                        color: root.palette.border
                    }
                    Rectangle {
                        width: parent.width * modelData
                        height: parent.height
                        radius: 3
                        visible: modelData > 0
                        color: root.palette.accent
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: place.implicitHeight
            Column {
                id: place
                anchors.left: parent.left
                anchors.right: bookIcon.left
                anchors.rightMargin: 12
                QuranText {
                    objectName: "quranPlaceTitle"
                    width: parent.width
                    text: root.card.placeTitle
                    size: 16
                    lineHeight: 24
                    weight: 600
                    color: Theme.colors.textPrimary
                }
                QuranText {
                    objectName: "quranPlaceLine"
                    width: parent.width
                    text: root.card.placeLine
                    size: 12
                    lineHeight: 18
                    color: Theme.colors.textSecondary
                }
            }
            QuranIcon {
                id: bookIcon
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "book"
                size: 24
                color: root.palette.accent
            }
        }

        QuranButton {
            objectName: "quranContinueButton"
            width: parent.width
            label: root.card.buttonLabel
            onPressed: root.continueRequested()
        }
    }
}
