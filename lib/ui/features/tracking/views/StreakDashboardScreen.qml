import QtQuick
import Miqvera

// "Your Journey": the streak under a sky coloured by its state, today's
// marks, the thirty-day rhythm, the weekday patterns and the achievements.
// The model computes every figure; this only lays them out.
Item {
    id: screen
    objectName: "streakDashboardScreen"

    property StreakDashboardModel model: StreakDashboardModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    component Stat: Column {
        property string icon
        property string value
        property string label
        spacing: 2
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: parent.icon
            size: 16
            color: Qt.rgba(1, 1, 1, 0.8)
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: parent.value
            style: AppTypography.numeral(700, 17)
            color: "white"
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: parent.label
            style: AppTypography.base(500, 11)
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }

    Item {
        id: hero
        objectName: "journeyHero"
        z: 2
        width: parent.width
        height: PhoneSystem.safeTop + 270
        clip: true

        DiagonalGradientBox {
            anchors.fill: parent
            radius: 28
            topRadius: 0
            antialiased: false
            colors: screen.model.skyColors
        }

        AppText {
            objectName: "journeyWatermark"
            text: "اسْتِقَامَة"
            style: AppArabicTypography.header(600, 72)
            color: Qt.rgba(1, 1, 1, 0.07)
            anchors.right: parent.right
            anchors.rightMargin: -30
            y: PhoneSystem.safeTop + 10
        }

        Row {
            x: 8
            y: PhoneSystem.safeTop + 8
            spacing: 4
            AppHeaderBandBackButton {
                objectName: "journeyBack"
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Your Journey"
                style: AppTypography.base(700, 20)
                color: "white"
            }
        }

        Column {
            x: 24
            y: PhoneSystem.safeTop + 62
            width: hero.width - 48
            spacing: 10

            Rectangle {
                objectName: "journeyRestPill"
                visible: screen.model.frozen
                width: pillRow.width + 20
                height: 26
                radius: 13
                color: Qt.rgba(1, 1, 1, 0.16)
                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ac_unit"
                        size: 14
                        color: "white"
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "PROTECTED · REST PERIOD"
                        style: AppTypography.base(700, 10)
                        font.letterSpacing: 1.1
                        color: "white"
                    }
                }
            }

            Row {
                spacing: 10
                AppText {
                    objectName: "journeyStreakNumber"
                    text: screen.model.streakCount
                    style: AppTypography.numeral(800, 56)
                    color: "white"
                }
                AppText {
                    objectName: "journeyStreakUnit"
                    anchors.baseline: parent.children[0].baseline
                    text: screen.model.streakUnit
                    style: AppTypography.base(600, 20)
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
                Image {
                    objectName: "journeyFlame"
                    visible: screen.model.showFlame
                    anchors.verticalCenter: parent.verticalCenter
                    width: 34
                    height: 34
                    fillMode: Image.PreserveAspectFit
                    source: visible ? screen.model.assetUrl("assets/icons/streak.png") : ""
                }
            }
        }

        Rectangle {
            objectName: "journeyStats"
            x: 20
            width: hero.width - 40
            height: 72
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.12)

            Row {
                anchors.fill: parent
                readonly property bool resting: screen.model.resumesText.length > 0
                readonly property int cells: resting ? 2 : 3
                readonly property real cell: (width - (cells - 1)) / cells
                Stat {
                    width: parent.cell
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "journeyBest"
                    icon: "emoji_events"
                    value: screen.model.best
                    label: "Best"
                }
                Rectangle { width: 1; height: 36; anchors.verticalCenter: parent.verticalCenter; color: Qt.rgba(1, 1, 1, 0.2) }
                Stat {
                    visible: parent.resting
                    width: visible ? parent.cell : 0
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "journeyResumes"
                    icon: "event"
                    value: screen.model.resumesText
                    label: "Resumes"
                }
                Stat {
                    visible: !parent.resting
                    width: visible ? parent.cell : 0
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "journeyToday"
                    icon: "today"
                    value: screen.model.todayText
                    label: "Today"
                }
                Rectangle {
                    visible: !parent.resting
                    width: 1
                    height: 36
                    anchors.verticalCenter: parent.verticalCenter
                    color: Qt.rgba(1, 1, 1, 0.2)
                }
                Stat {
                    visible: !parent.resting
                    width: visible ? parent.cell : 0
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "journeyCompletion"
                    icon: "insights"
                    value: screen.model.completionText
                    label: "30 days"
                }
            }
        }
    }

    Flickable {
        id: body
        objectName: "journeyBody"
        readonly property var insets: AppKit.centeredInsets(width, 20, 24, 40)

        anchors.top: hero.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, (screen.model.loading ? journeyShimmer.height : cards.height)
                                + insets.top + insets.bottom + PhoneSystem.safeBottom)

        LoadingShimmer {
            id: journeyShimmer
            objectName: "journeyLoading"
            visible: screen.model.loading
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            height: 140 + 180 + 140 + 80 + 3 * 20
            Repeater {
                model: [[0, 140], [160, 180], [360, 140], [520, 80]]
                ShimmerBox {
                    required property var modelData
                    shimmer: journeyShimmer
                    color: Theme.dark ? "#1E1E1E" : "white"
                    y: modelData[0]
                    width: journeyShimmer.width
                    height: modelData[1]
                    radius: 20
                }
            }
        }

        Column {
            id: cards
            visible: !screen.model.loading
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 20

            JourneyCard {
                objectName: "journeyTodayCard"
                JourneySectionTitle { title: "Today"; arabic: "اليَوْم" }
                Row {
                    id: badgeRow
                    width: parent.width
                    Repeater {
                        model: screen.model.todayBadges
                        Column {
                            required property string name
                            required property bool marked
                            width: badgeRow.width / 5
                            spacing: 6
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 40
                                height: 40
                                radius: 20
                                color: parent.marked ? Theme.colors.primary : Qt.alpha(Theme.colors.primary, 0.08)
                                border.width: parent.marked ? 0 : 1.5
                                border.color: Qt.alpha(Theme.colors.primary, 0.5)
                                AppIcon {
                                    visible: parent.parent.marked
                                    anchors.centerIn: parent
                                    name: "check"
                                    size: 20
                                    color: Theme.colors.onPrimary
                                }
                            }
                            // Five names share the card's width: at the largest
                            // sizes a long one shrinks to its column.
                            AppText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                scale: Math.min(1, parent.width / Math.max(1, implicitWidth))
                                text: parent.name
                                style: AppTypography.base(600, 12)
                                color: parent.marked ? Theme.colors.primary : Theme.colors.textSecondary
                            }
                        }
                    }
                }
                Item {
                    objectName: "journeyDhikrRow"
                    visible: screen.model.dhikrVisible
                    width: parent.width
                    height: visible ? 36 : 0
                    Image {
                        id: dhikrIcon
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        source: parent.visible ? screen.model.assetUrl("assets/icons/dhikr.png") : ""
                        fillMode: Image.PreserveAspectFit
                    }
                    AppText {
                        id: dhikrLabel
                        anchors.left: dhikrIcon.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Dhikr"
                        style: AppTypography.base(600, 14)
                        color: Theme.colors.textPrimary
                    }
                    Rectangle {
                        anchors.left: dhikrLabel.right
                        anchors.leftMargin: 12
                        anchors.right: dhikrCount.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        height: 4
                        radius: 2
                        color: Qt.alpha(Theme.colors.primary, 0.12)
                        Rectangle {
                            width: parent.width * screen.model.dhikrFraction
                            height: parent.height
                            radius: 2
                            color: Theme.colors.primary
                        }
                    }
                    AppText {
                        id: dhikrCount
                        anchors.right: dhikrChevron.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.model.dhikrText
                        style: AppTypography.numeral(600, 13)
                        color: Theme.colors.textSecondary
                    }
                    AppIcon {
                        id: dhikrChevron
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 20
                        color: Theme.colors.textTertiary
                    }
                    TapHandler { onTapped: screen.model.openTasbih() }
                }
            }

            JourneyCard {
                id: rhythmCard
                objectName: "journeyRhythmCard"
                JourneySectionTitle { title: "Rhythm"; arabic: "إِيقَاع"; caption: "LAST 30 DAYS" }
                Repeater {
                    model: screen.model.rhythmRows
                    Item {
                        required property string name
                        required property int count
                        required property real fraction
                        required property bool strongest
                        width: rhythmCard.width - 2 * rhythmCard.padding
                        height: 22
                        AppText {
                            width: 70
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.name
                            style: AppTypography.base(600, 13)
                            color: parent.strongest ? Theme.colors.primary : Theme.colors.textSecondary
                        }
                        Rectangle {
                            x: 74
                            width: parent.width - 74 - 36
                            height: 8
                            radius: 4
                            anchors.verticalCenter: parent.verticalCenter
                            color: Qt.alpha(Theme.colors.primary, 0.1)
                            Rectangle {
                                width: parent.width * parent.parent.fraction
                                height: parent.height
                                radius: 4
                                color: parent.parent.strongest ? Theme.colors.primary
                                                               : Qt.alpha(Theme.colors.primary, 0.55)
                            }
                        }
                        AppText {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.count
                            style: AppTypography.numeral(600, 13)
                            color: Theme.colors.textSecondary
                        }
                    }
                }
                AppText {
                    objectName: "journeyAnchor"
                    visible: text.length > 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: screen.model.anchorSentence
                    style: AppTypography.base(500, 13)
                    color: Theme.colors.textSecondary
                }
                Row {
                    visible: screen.model.restDaysSentence.length > 0
                    spacing: 6
                    AppIcon {
                        name: "eco"
                        size: 16
                        color: "#6FA8DC"
                    }
                    AppText {
                        objectName: "journeyRestDays"
                        text: screen.model.restDaysSentence
                        style: AppTypography.base(500, 12)
                        color: Theme.colors.textSecondary
                    }
                }
            }

            JourneyCard {
                objectName: "journeyPatternsCard"
                JourneySectionTitle { title: "Patterns"; arabic: "أَنْمَاط"; caption: "AVG / WEEKDAY" }
                Row {
                    id: barRow
                    width: parent.width
                    Repeater {
                        model: screen.model.patternBars
                        Item {
                            required property string letter
                            required property real barHeight
                            required property bool highlighted
                            width: barRow.width / 7
                            // The bars, then their letter, which grows with the text size.
                            height: 74 + dayLetter.implicitHeight
                            Rectangle {
                                objectName: "journeyPatternBar"
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 68 - height
                                width: 18
                                height: parent.barHeight
                                radius: 6
                                color: parent.highlighted ? Theme.colors.primary : Qt.alpha(Theme.colors.primary, 0.3)
                                Behavior on height {
                                    NumberAnimation { duration: 650; easing.type: Easing.InOutCubic }
                                }
                            }
                            AppText {
                                id: dayLetter
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 74
                                text: parent.letter
                                style: AppTypography.base(parent.highlighted ? 700 : 500, 12)
                                color: parent.highlighted ? Theme.colors.primary : Theme.colors.textTertiary
                            }
                        }
                    }
                }
                AppText {
                    objectName: "journeyPattern"
                    visible: text.length > 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: screen.model.patternSentence
                    style: AppTypography.base(500, 13)
                    color: Theme.colors.textSecondary
                }
            }

            JourneyCard {
                objectName: "journeyAchievementsCard"
                Item {
                    width: parent.width
                    height: Math.max(44, achievementsWords.implicitHeight)
                    Rectangle {
                        id: badge
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44
                        height: 44
                        radius: 22
                        color: Qt.alpha("#E3C666", 0.18)
                        AppIcon {
                            anchors.centerIn: parent
                            name: "military_tech"
                            size: 24
                            color: "#C9A227"
                        }
                    }
                    Column {
                        id: achievementsWords
                        anchors.left: badge.right
                        anchors.leftMargin: 14
                        anchors.right: achievementsChevron.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        AppText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "Achievements"
                            style: AppTypography.base(700, 16)
                            color: Theme.colors.textPrimary
                        }
                        AppText {
                            objectName: "journeyAchievementsText"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: screen.model.achievementsText
                            style: AppTypography.base(500, 13)
                            color: Theme.colors.textSecondary
                        }
                    }
                    AppIcon {
                        id: achievementsChevron
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 22
                        color: Theme.colors.textTertiary
                    }
                }
                TapHandler { onTapped: screen.model.openAchievements() }
            }
        }
    }

    PullToRefresh {
        objectName: "journeyPullToRefresh"
        flickable: body
        topInset: hero.height
        refreshing: screen.model.refreshing
        onRefresh: screen.model.pullToRefresh()
    }
}
