import QtQuick
import Miqvera

// Every achievement as a badge under ten category tabs; the tab strip stays
// pinned while the grid scrolls under it. A badge opens its detail sheet.
Item {
    id: screen
    objectName: "achievementsScreen"

    property AchievementsModel model: AchievementsModel {}
    readonly property color gold: "#E3C666"

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Item {
        id: header
        objectName: "achievementsHeader"
        z: 2
        width: parent.width
        height: PhoneSystem.safeTop + 120
        clip: true
        // The words read on every shade of the band under them.
        readonly property var look: AppColors.textOnDiagonal(
            headerBand.colors, Qt.size(width, height),
            Qt.rect(wordsScrim.x, wordsScrim.y, wordsScrim.width, wordsScrim.height), 0.8)

        DiagonalGradientBox {
            id: headerBand
            objectName: "achievementsBand"
            anchors.fill: parent
            radius: 28
            topRadius: 0
            antialiased: false
            colors: ["#1A1030", "#7A2E1E", "#E8934C"]
        }
        AppText {
            text: "وِسام"
            style: AppArabicTypography.header(600, 64)
            color: Qt.rgba(1, 1, 1, 0.08)
            anchors.right: parent.right
            anchors.rightMargin: -10
            y: PhoneSystem.safeTop
        }
        Rectangle {
            id: wordsScrim
            objectName: "achievementsWordsScrim"
            visible: color.a > 0
            x: headerRow.x + headerWords.x - 8
            y: headerRow.y + headerWords.y - 4
            width: headerWords.width + 16
            height: headerWords.height + 8
            radius: 12
            color: header.look.scrim
        }
        Row {
            id: headerRow
            x: 8
            y: PhoneSystem.safeTop + 10
            spacing: 10
            AppHeaderBandBackButton {
                objectName: "achievementsBack"
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 22
                color: Qt.alpha(screen.gold, 0.2)
                AppIcon {
                    anchors.centerIn: parent
                    name: "emoji_events"
                    size: 24
                    color: screen.gold
                }
            }
            Column {
                id: headerWords
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    objectName: "achievementsTitle"
                    text: "Achievements"
                    style: AppTypography.base(700, 20)
                    color: header.look.text
                }
                AppText {
                    objectName: "achievementsCount"
                    text: screen.model.headerText
                    style: AppTypography.base(500, 13)
                    color: header.look.softText
                }
            }
        }
        Rectangle {
            x: 24
            width: parent.width - 48
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            height: 6
            radius: 3
            color: Qt.rgba(1, 1, 1, 0.2)
            Rectangle {
                objectName: "achievementsBar"
                width: parent.width * screen.model.unlockedFraction
                height: parent.height
                radius: 3
                color: screen.gold
            }
        }
    }

    Flickable {
        id: body
        objectName: "achievementsBody"
        readonly property var insets: AppKit.centeredInsets(width, 16, 16, 40)
        readonly property real columnWidth: width - insets.left - insets.right
        readonly property real tile: (columnWidth - 12) / 2

        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, grid.height + insets.top + insets.bottom
                                + PhoneSystem.safeBottom)

        Grid {
            id: grid
            objectName: "achievementsGrid"
            visible: !screen.model.loading && !screen.model.empty
            x: body.insets.left
            y: body.insets.top
            columns: 2
            spacing: 12
            Repeater {
                model: screen.model.grid
                Rectangle {
                    id: card
                    required property int index
                    required property string title
                    required property string glyph
                    required property string iconFamily
                    required property color tint
                    required property bool unlocked
                    required property real progress
                    required property bool showBar
                    required property string bottomText
                    objectName: "achievementCard" + index
                    width: body.tile
                    height: body.tile / 0.88
                    radius: 20
                    color: unlocked ? Qt.alpha(card.tint, 0.07) : Theme.colors.backgroundCard
                    border.width: 1
                    border.color: unlocked ? Qt.alpha(card.tint, 0.3) : Qt.alpha(Theme.colors.textTertiary, 0.15)
                    Accessible.role: Accessible.Button
                    Accessible.name: title

                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 24
                        spacing: 10
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 60
                            height: 60
                            radius: 30
                            color: card.unlocked ? Qt.alpha(card.tint, 0.14)
                                                 : Qt.alpha(Theme.colors.textTertiary, 0.08)
                            border.width: card.unlocked ? 1.5 : 0
                            border.color: Qt.alpha(card.tint, 0.3)
                            AchievementBadgeGlyph {
                                visible: card.unlocked
                                anchors.centerIn: parent
                                glyph: card.glyph
                                family: card.iconFamily
                                size: 30
                                color: card.tint
                            }
                            AppIcon {
                                visible: !card.unlocked
                                anchors.centerIn: parent
                                name: "lock_outline"
                                size: 22
                                color: Theme.colors.textTertiary
                            }
                        }
                        AppText {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            text: card.title
                            style: AppTypography.base(600, 14)
                            color: card.unlocked ? Theme.colors.textPrimary : Theme.colors.textTertiary
                        }
                        Rectangle {
                            visible: card.unlocked
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: pill.width + 16
                            height: 20
                            radius: 10
                            color: screen.gold
                            AppText {
                                id: pill
                                anchors.centerIn: parent
                                text: card.bottomText
                                style: AppTypography.base(800, 9)
                                font.letterSpacing: 1
                                color: "#10131C"
                            }
                        }
                        Rectangle {
                            visible: card.showBar
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: parent.width * 0.6
                            height: 4
                            radius: 2
                            color: Qt.alpha(Theme.colors.textTertiary, 0.15)
                            Rectangle {
                                width: parent.width * card.progress
                                height: parent.height
                                radius: 2
                                color: Theme.colors.textTertiary
                            }
                        }
                        AppText {
                            objectName: "achievementCardBottom"
                            visible: !card.unlocked
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: card.bottomText
                            style: AppTypography.base(500, 12)
                            color: Theme.colors.textTertiary
                        }
                    }
                    TapHandler { onTapped: screen.model.openDetail(card.index) }
                }
            }
        }

        LoadingShimmer {
            id: gridShimmer
            objectName: "achievementsLoading"
            visible: screen.model.loading
            x: body.insets.left
            y: body.insets.top
            width: body.columnWidth
            height: 3 * body.tile / 0.88 + 24
            Repeater {
                model: 6
                ShimmerBox {
                    required property int index
                    shimmer: gridShimmer
                    color: Theme.dark ? "#1E1E1E" : "white"
                    x: (index % 2) * (body.tile + 12)
                    y: Math.floor(index / 2) * (body.tile / 0.88 + 12)
                    width: body.tile
                    height: body.tile / 0.88
                    radius: 20
                }
            }
        }

        Column {
            objectName: "achievementsEmpty"
            visible: screen.model.empty
            y: 80
            width: body.width
            spacing: 12
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "emoji_events_outlined"
                size: 56
                color: Theme.colors.textTertiary
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No achievements in this category"
                style: AppTypography.base(500, 15)
                color: Theme.colors.textSecondary
            }
        }
    }

    // Above the grid, outside it: it stays in place however far the grid
    // moves, and the grid's cards never pass under it.
    Rectangle {
        id: tabs
        objectName: "achievementsTabs"
        z: 3
        anchors.top: header.bottom
        width: body.width
        height: 52
        color: Theme.colors.background

        ListView {
            id: strip
            anchors.fill: parent
            leftMargin: 12
            rightMargin: 12
            orientation: ListView.Horizontal
            spacing: 4
            clip: true
            model: screen.model.tabs
            highlightMoveDuration: 250
            currentIndex: 0
            highlight: Item {
                Rectangle {
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 24
                    height: 3
                    radius: 1.5
                    color: Theme.colors.primary
                }
            }
            // The grid follows once the underline has come to rest.
            Timer {
                id: settle
                interval: strip.highlightMoveDuration
                onTriggered: screen.model.tabChanged(strip.currentIndex, false)
            }
            delegate: Item {
                id: tab
                required property var modelData
                required property int index
                readonly property bool selected: ListView.isCurrentItem
                objectName: "achievementsTab" + index
                width: tabRow.width + 24
                height: strip.height
                Row {
                    id: tabRow
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: tab.modelData.icon
                        size: 18
                        color: tab.selected ? Theme.colors.primary : Theme.colors.textTertiary
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tab.modelData.label
                        style: AppTypography.base(tab.selected ? 600 : 500, 14)
                        color: tab.selected ? Theme.colors.primary : Theme.colors.textTertiary
                    }
                }
                TapHandler {
                    onTapped: {
                        strip.currentIndex = tab.index
                        screen.model.tabChanged(tab.index, true)
                        settle.restart()
                    }
                }
            }
        }
    }

    PullToRefresh {
        objectName: "achievementsPullToRefresh"
        flickable: body
        topInset: header.height + tabs.height
        refreshing: screen.model.refreshing
        onRefresh: screen.model.pullToRefresh()
    }
}
