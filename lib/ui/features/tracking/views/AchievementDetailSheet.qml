import QtQuick
import Miqvera

// One achievement up close: its badge, words, how far along it is and its
// category. It has no buttons; it closes as any sheet does.
Item {
    id: root
    objectName: "achievementDetailSheet"

    property var detail: ({})
    readonly property bool unlocked: detail.unlocked === true
    readonly property color tint: detail.tint !== undefined ? detail.tint : Theme.colors.primary

    implicitHeight: column.height + 32 + PhoneSystem.safeBottom

    // Rounded at the top only: the lower corners run past the bottom edge.
    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -24
        radius: 24
        color: Theme.colors.backgroundCard
    }

    Column {
        id: column
        y: 12
        x: 24
        width: parent.width - 48
        spacing: 14

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: Qt.alpha(Theme.colors.textTertiary, 0.4)
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 88
            height: 88
            radius: 44
            color: root.unlocked ? Qt.alpha(root.tint, 0.15) : Qt.alpha(Theme.colors.textTertiary, 0.08)
            border.width: root.unlocked ? 2 : 0
            border.color: root.tint
            AchievementBadgeGlyph {
                visible: root.unlocked
                anchors.centerIn: parent
                glyph: root.detail.glyph || ""
                family: root.detail.iconFamily || ""
                size: 42
                color: root.tint
            }
            AppIcon {
                visible: !root.unlocked
                anchors.centerIn: parent
                name: "lock_outline"
                size: 34
                color: Theme.colors.textTertiary
            }
        }
        AppText {
            objectName: "achievementDetailTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.detail.title || ""
            style: AppTypography.base(700, 20)
            color: Theme.colors.textPrimary
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.detail.description || ""
            style: AppTypography.base(400, 14)
            color: Theme.colors.textSecondary
        }

        // The status line.
        Rectangle {
            objectName: "achievementDetailStatus"
            visible: root.detail.status !== "progress"
            anchors.horizontalCenter: parent.horizontalCenter
            readonly property bool gold: root.unlocked
            width: statusRow.width + 24
            height: 32
            radius: 16
            color: gold ? Qt.alpha("#E3C666", 0.18) : Qt.alpha(Theme.colors.textTertiary, 0.12)
            Row {
                id: statusRow
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: parent.parent.gold ? "check_circle" : "lock_outline"
                    size: 16
                    color: parent.parent.gold ? "#E3C666" : Theme.colors.textTertiary
                }
                AppText {
                    objectName: "achievementDetailStatusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.detail.statusText || ""
                    style: AppTypography.base(600, 13)
                    color: parent.parent.gold ? (Theme.dark ? "#E3C666" : "#8A6D00") : Theme.colors.textSecondary
                }
            }
        }
        Column {
            visible: root.detail.status === "progress"
            width: parent.width
            spacing: 6
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * 0.7
                height: 8
                radius: 4
                color: Qt.alpha(root.tint, 0.15)
                Rectangle {
                    width: parent.width * (root.detail.progress || 0)
                    height: parent.height
                    radius: 4
                    color: Qt.alpha(root.tint, 0.7)
                }
            }
            AppText {
                objectName: "achievementDetailProgress"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.detail.statusText || ""
                style: AppTypography.numeral(600, 13)
                color: Theme.colors.textSecondary
            }
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: categoryText.width + 24
            height: 28
            radius: 14
            color: Qt.alpha(Theme.colors.primary, 0.1)
            AppText {
                id: categoryText
                objectName: "achievementDetailCategory"
                anchors.centerIn: parent
                text: root.detail.category || ""
                style: AppTypography.base(600, 12)
                color: Theme.colors.primary
            }
        }
    }
}
