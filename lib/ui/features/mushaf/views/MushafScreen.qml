import QtQuick
import Miqvera

// The mushaf reader: the pages (a continuous list, a pager, or the spread of
// two drawn pages when wider than tall) between the header with today's
// progress and the mini player with the page buttons. A tap on the pages
// hides or shows the bars; the system back leaves through the model.
Item {
    id: screen
    objectName: "mushafScreen"

    property int initialPage: 1
    property string surahName
    property QtObject readingModel
    property MushafViewModel model: MushafViewModel {}
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    // The navigator hands the system back to backRequested().
    readonly property bool interceptsBack: true
    property bool opened: false

    function backRequested() { model.leave(false) }
    function openSheet(route) { PhoneNavigator.openSheet(route, { model: screen.model }) }

    Component.onCompleted: {
        model.open(initialPage, surahName, readingModel)
        opened = true
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    QuranWidth {
        id: body
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop
        anchors.bottomMargin: PhoneSystem.safeBottom

        Item {
            id: frame
            width: parent.width
            height: parent.height
            // Not before the frame has its height: a frame of no height is
            // no landscape.
            readonly property bool wide: height > 0 && width > height
            readonly property bool bars: screen.model.barsVisible
            onWideChanged: screen.model.landscape = wide
            Component.onCompleted: screen.model.landscape = wide

            Column {
                id: top
                objectName: "mushafTopBars"
                x: 16
                width: parent.width - 32
                visible: frame.bars
                height: visible ? implicitHeight : 0
                spacing: 4

                QuranHeader {
                    objectName: "mushafHeader"
                    width: parent.width
                    title: screen.model.title
                    subtitle: screen.model.subtitle
                    backAction: () => screen.model.leave(false)
                    trailing: QuranIconButton {
                        objectName: "mushafSettingsButton"
                        icon: "settings"
                        tooltip: "Reading settings"
                        boxSize: 44
                        action: () => screen.openSheet("MushafSettingsSheet")
                    }
                }
                QuranModeTabs {
                    objectName: "mushafModeTabs"
                    width: parent.width
                    visible: !frame.wide
                    mushaf: true
                    onChangeRequested: (mushaf) => { if (!mushaf) screen.model.leave(false) }
                }
                Item {
                    width: parent.width
                    height: 44
                    QuranText {
                        objectName: "mushafTodayLine"
                        anchors.left: parent.left
                        anchors.right: pill.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.model.todayLine
                        size: 10
                        lineHeight: 16
                        color: screen.palette.accent
                    }
                    QuranPill {
                        id: pill
                        objectName: "mushafPagePill"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        label: screen.model.pagePill
                    }
                }
            }

            MushafPageArea {
                id: pages
                objectName: "mushafPageArea"
                anchors.top: top.bottom
                anchors.bottom: bottom.top
                width: parent.width
                model: screen.model
                wide: frame.wide
                ready: screen.opened
            }

            Column {
                id: bottom
                objectName: "mushafBottomBars"
                anchors.bottom: parent.bottom
                x: 16
                width: parent.width - 32
                visible: frame.bars
                height: visible ? implicitHeight + 8 : 0
                spacing: 6

                Item {
                    width: parent.width
                    height: 24
                    visible: !frame.wide
                    QuranText {
                        objectName: "mushafHint"
                        anchors.centerIn: parent
                        text: "Tap the page to hide controls"
                        size: 10
                        color: Theme.colors.textTertiary
                    }
                }
                QuranMiniPlayer {
                    objectName: "mushafMiniPlayer"
                    width: parent.width
                    visible: !frame.wide
                    title: screen.model.miniTitle
                    subtitle: screen.model.miniSubtitle
                    playing: screen.model.playing
                    loading: screen.model.audioLoading
                    onPlayPauseRequested: screen.model.toggleAudio()
                    onChooseReciterRequested: {
                        screen.model.sheetOpened()
                        screen.openSheet("MushafReciterSheet")
                    }
                    onTapped: screen.openSheet("MushafPlayerPanel")
                }
                Row {
                    id: navigation
                    width: parent.width
                    height: 52
                    spacing: 10

                    QuranIconButton {
                        objectName: "mushafPreviousPage"
                        icon: "back"
                        tooltip: "Previous page"
                        boxSize: 52
                        background: Theme.colors.backgroundCard
                        action: screen.model.previousEnabled ? () => screen.model.goToPage(screen.model.currentPage - 1)
                                                             : null
                    }
                    Rectangle {
                        objectName: "mushafJumpButton"
                        width: navigation.width - 2 * 52 - 2 * navigation.spacing
                        height: 52
                        radius: 16
                        color: Qt.alpha(Theme.colors.textPrimary, 0.04)
                        Accessible.role: Accessible.Button
                        Accessible.name: pageLabel.text
                        Accessible.onPressAction: screen.model.jumpToPage()
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            QuranIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "book"
                                size: 18
                                color: Theme.colors.textSecondary
                            }
                            QuranText {
                                id: pageLabel
                                objectName: "mushafPageLabel"
                                anchors.verticalCenter: parent.verticalCenter
                                text: screen.model.pageLabel
                                size: 12
                                lineHeight: 18
                                color: Theme.colors.textSecondary
                            }
                        }
                        TapHandler { onTapped: screen.model.jumpToPage() }
                    }
                    QuranIconButton {
                        objectName: "mushafMarkNext"
                        icon: "next"
                        tooltip: "Mark page read and go next"
                        boxSize: 52
                        iconColor: "white"
                        background: Theme.colors.primary
                        action: screen.model.markEnabled ? () => screen.model.markPage(true) : null
                    }
                }
            }
        }
    }
}
