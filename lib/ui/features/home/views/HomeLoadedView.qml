import QtQuick
import Miqvera

// The loaded home, bottom to top: the milestone dialog host, the immersive
// notice, the sky, the watermark word, the scrolling hero and sheet, and the
// streak and settings buttons.
Item {
    id: root

    property HomeScreenModel model
    property real heroHeight
    property color heroText

    PhoneRouteComponent {
        objectName: "homeMilestoneSlot"
        routeName: "MilestoneCelebration"
    }

    Item {
        objectName: "immersiveNotice"
        property ImmersiveIntroNoticeModel notice: ImmersiveIntroNoticeModel {}
        Component.onCompleted: notice.start()
    }

    Item {
        id: skyLayer
        objectName: "homeSkyLayer"
        width: parent.width
        height: hero.height + 48

        HomeSkyItem {
            id: immersiveSky
            objectName: "homeImmersiveSky"
            anchors.fill: parent
            visible: root.model.immersive
            skyState: root.model.skyState
            sunProgress: root.model.sunProgress
            resting: root.model.resting
            onTransitionStarted: skyAnimation.restart()
            NumberAnimation on t {
                id: skyAnimation
                from: 0
                to: 1
                duration: 650
                easing.type: Easing.InOutCubic
            }
        }
        CalmSkyItem {
            id: calmSky
            objectName: "homeCalmSky"
            anchors.fill: parent
            visible: !root.model.immersive
            skyState: root.model.skyState
            resting: root.model.resting
            backgroundColor: Theme.colors.background
            t: immersiveSky.t
        }
    }

    AppText {
        objectName: "homeWatermark"
        anchors.right: parent.right
        anchors.rightMargin: -12
        y: PhoneSystem.safeTop + 26
        text: root.model.watermark
        followsTextScale: false
        style: AppArabicTypography.header(700, 132)
        lineHeight: 1.0
        color: root.model.immersive ? Qt.rgba(1, 1, 1, 0.07)
                                    : Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g,
                                              Theme.colors.textPrimary.b, 0.05)
        enabled: false
    }

    Flickable {
        id: scroller
        objectName: "homeScroll"
        anchors.fill: parent
        contentHeight: column.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds

        Column {
            id: column
            width: scroller.width

            HomeHero {
                id: hero
                width: parent.width
                height: Math.max(root.heroHeight, hero.neededHeight)
                model: root.model
                textColor: root.heroText
            }
            HomeSheet {
                width: parent.width
                model: root.model
                viewHeight: scroller.height
                viewY: scroller.contentY
            }
        }

        // The streak chip and the gear ride on the hero, in the scrolled
        // content: scrolled, they go up with it rather than float over the
        // sheet's controls.
        Row {
            objectName: "homeTopButtons"
            x: scroller.width - width - 16
            y: PhoneSystem.safeTop + 8
            z: 1
            spacing: 8

            HomeGlass {
                objectName: "homeStreakChip"
                sky: root.model.immersive ? immersiveSky : calmSky
                width: streakRow.implicitWidth + 24
                height: 36
                radius: 18
                border: Qt.rgba(root.heroText.r, root.heroText.g, root.heroText.b, 0.18)
                Row {
                    id: streakRow
                    anchors.centerIn: parent
                    spacing: 6
                    Image {
                        visible: !root.model.resting
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        source: root.model.assetUrl("assets/icons/streak.png")
                    }
                    AppIcon {
                        visible: root.model.resting
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ac_unit"
                        size: 16
                        color: "#9BC7F5"
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.currentStreak
                        style: AppTypography.base(700, 14)
                        color: Theme.colors.textPrimary
                    }
                }
                TapHandler { onTapped: root.model.open("StreakDashboardScreen") }
            }
            HomeGlass {
                objectName: "homeSettingsButton"
                sky: root.model.immersive ? immersiveSky : calmSky
                width: 36
                height: 36
                radius: 18
                AppIcon {
                    anchors.centerIn: parent
                    name: "settings"
                    size: 20
                    color: Theme.colors.textPrimary
                }
                TapHandler { onTapped: root.model.open("SettingsScreen") }
            }
        }
    }

    PullToRefresh {
        objectName: "homePullToRefresh"
        flickable: scroller
        topInset: PhoneSystem.safeTop
        refreshing: root.model.isLoading
        onRefresh: root.model.load()
    }
}
