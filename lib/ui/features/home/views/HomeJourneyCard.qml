import QtQuick
import Miqvera

// Sixteen weeks of prayers as a heat map (Monday at the top, this week at
// the right), its legend, and the current and best streaks with the last
// thirty days' share.
AppCard {
    id: root
    objectName: "homeJourneyCard"

    property HomeScreenModel model
    readonly property color primary: Theme.colors.primary
    readonly property real cell: Math.max(8, Math.min(13, (width - 45) / 16))

    function tint(alpha) {
        return Qt.rgba(primary.r, primary.g, primary.b, alpha)
    }

    Column {
        width: parent.width
        spacing: 14

        Item {
            width: parent.width
            height: Math.max(24, journeyTitle.implicitHeight, journeyDetails.implicitHeight)
            AppText {
                id: journeyTitle
                anchors.verticalCenter: parent.verticalCenter
                text: "Your journey"
                style: AppTypography.base(700, 16)
                color: Theme.colors.textPrimary
            }
            Row {
                id: journeyDetails
                objectName: "homeJourneyDetails"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                AppText {
                    text: "Details"
                    style: AppTypography.base(600, 13)
                    color: root.primary
                }
                AppIcon {
                    name: "chevron_right"
                    size: 18
                    color: root.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
                TapHandler { onTapped: root.model.open("StreakDashboardScreen") }
            }
        }

        Grid {
            objectName: "homeHeatMap"
            anchors.horizontalCenter: parent.horizontalCenter
            rows: 7
            flow: Grid.TopToBottom
            spacing: 3
            Repeater {
                model: root.model.heatMap
                delegate: Rectangle {
                    required property color fill
                    required property color outline
                    required property bool today
                    width: root.cell
                    height: root.cell
                    radius: 3
                    color: fill
                    border.width: today ? 1.2 : (outline.a > 0 ? 1 : 0)
                    border.color: today ? root.primary : outline
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 4
            AppText {
                text: "Less"
                style: AppTypography.base(500, 10)
                color: Theme.colors.textTertiary
                anchors.verticalCenter: parent.verticalCenter
            }
            Repeater {
                model: [0.06, 0.25, 0.45, 0.65, 0.85]
                delegate: Rectangle {
                    required property real modelData
                    width: 9
                    height: 9
                    radius: 2
                    color: root.tint(modelData)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            AppText {
                text: "More"
                style: AppTypography.base(500, 10)
                color: Theme.colors.textTertiary
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Row {
            id: stats
            width: parent.width
            readonly property real column: (width - 2) / 3

            HomeStat {
                width: stats.column
                objectName: "homeStatCurrent"
                value: root.model.currentStreak
                label: "Current"
                image: root.model.resting ? "" : root.model.assetUrl("assets/icons/streak.png")
                icon: root.model.resting ? "ac_unit" : ""
                iconColor: "#9BC7F5"
            }
            Rectangle {
                width: 1
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(Theme.colors.textTertiary.r, Theme.colors.textTertiary.g, Theme.colors.textTertiary.b, 0.2)
            }
            HomeStat {
                width: stats.column
                value: root.model.longestStreak
                label: "Best"
                icon: "emoji_events"
                iconColor: root.primary
            }
            Rectangle {
                width: 1
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(Theme.colors.textTertiary.r, Theme.colors.textTertiary.g, Theme.colors.textTertiary.b, 0.2)
            }
            HomeStat {
                width: stats.column
                objectName: "homeStatCompletion"
                value: root.model.completionText
                label: "30 days"
                icon: "donut_large"
                iconColor: root.primary
            }
        }
    }
}
