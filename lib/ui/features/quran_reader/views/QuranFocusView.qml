import QtQuick
import Miqvera

// One ayah in focus: the header, mode tabs and today's progress on top; the
// ayah card, translation, word-study entry and status in the middle; the
// mini player and reading controls below. With 560 or more in height the
// middle scrolls by itself between the other two; below that the three
// scroll as one column and the middle is 380 high.
Item {
    id: view

    property QuranFocusViewModel focusModel
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    readonly property bool oneColumn: focusModel ? focusModel.scrollsAsOneColumn(height) : false
    // The ayah card's fixed colours, the same in both themes.
    readonly property color cardFill: "#F0F4F4"
    readonly property color cardInk: "#1A2C29"
    readonly property string verseKey: focusModel ? focusModel.verseKey : ""

    // Each new ayah starts at its top.
    onVerseKeyChanged: ayahScroll.contentY = 0

    Flickable {
        id: page
        objectName: "quranFocusPage"
        anchors.fill: parent
        clip: true
        interactive: view.oneColumn
        contentHeight: view.oneColumn ? column.height : height
        boundsBehavior: Flickable.StopAtBounds
        onHeightChanged: if (!view.oneColumn) contentY = 0

        Column {
            id: column
            x: 16
            width: page.width - 32

            Column {
                id: topBlock
                objectName: "quranFocusTop"
                width: parent.width
                spacing: 8

                QuranHeader {
                    width: parent.width
                    title: view.focusModel ? view.focusModel.surahName : ""
                    subtitle: view.focusModel ? view.focusModel.subtitle : ""
                    backAction: () => view.focusModel.back()
                    trailing: QuranIconButton {
                        objectName: "quranReaderSettings"
                        icon: "settings"
                        tooltip: "Reading settings"
                        boxSize: 44
                        action: () => view.focusModel.settings()
                    }
                }
                QuranModeTabs {
                    objectName: "quranReaderMode"
                    width: parent.width
                    mushaf: false
                    onChangeRequested: (mushaf) => view.focusModel.chooseMode(mushaf)
                }
                Item {
                    width: parent.width
                    height: 22
                    QuranText {
                        objectName: "quranFocusProgress"
                        anchors.left: parent.left
                        anchors.right: elapsed.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.focusModel ? view.focusModel.progressText : ""
                        size: 12
                        color: view.palette.accent
                    }
                    QuranText {
                        id: elapsed
                        objectName: "quranFocusElapsed"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.focusModel ? view.focusModel.elapsedLabel : ""
                        size: 12
                        color: Theme.colors.textSecondary
                    }
                }
                QuranProgressBar {
                    objectName: "quranFocusProgressBar"
                    width: parent.width
                    value: view.focusModel ? view.focusModel.progressValue : 0
                }
                Item { width: 1; height: 4 }
            }

            Flickable {
                id: ayahScroll
                objectName: "quranFocusAyahScroll"
                width: parent.width
                height: view.oneColumn
                        ? 380
                        : Math.max(0, view.height - topBlock.height - bottomBlock.height)
                clip: true
                contentHeight: ayahColumn.height + 12
                boundsBehavior: Flickable.StopAtBounds

                QuranFocusAyah {
                    id: ayahColumn
                    width: parent.width
                    focusModel: view.focusModel
                    cardFill: view.cardFill
                    cardInk: view.cardInk
                }
            }

            Column {
                id: bottomBlock
                objectName: "quranFocusBottom"
                width: parent.width
                topPadding: 8
                bottomPadding: 12
                spacing: 10

                QuranMiniPlayer {
                    objectName: "quranFocusPlayer"
                    width: parent.width
                    title: view.focusModel ? view.focusModel.reciterName : ""
                    subtitle: view.focusModel ? view.focusModel.playerSubtitle : ""
                    playing: view.focusModel ? view.focusModel.playing : false
                    loading: view.focusModel ? view.focusModel.audioLoading : false
                    onPlayPauseRequested: view.focusModel.playPause()
                    onChooseReciterRequested: view.focusModel.chooseReciter()
                    onTapped: view.focusModel.openFullPlayer()
                }
                Row {
                    width: parent.width
                    spacing: 10
                    QuranIconButton {
                        objectName: "quranPreviousAyah"
                        icon: "back"
                        tooltip: "Previous ayah"
                        boxSize: 52
                        background: Theme.colors.backgroundCard
                        action: view.focusModel && view.focusModel.previousEnabled
                                ? () => view.focusModel.previous() : null
                    }
                    QuranButton {
                        objectName: "quranReadNext"
                        width: parent.width - 62
                        label: "Read & next"
                        loading: view.focusModel ? view.focusModel.busy : false
                        onPressed: view.focusModel.readNext()
                    }
                }
                QuranButton {
                    objectName: "quranFinishSession"
                    width: parent.width
                    secondary: true
                    label: "Finish session"
                    enabled: view.focusModel ? view.focusModel.finishEnabled : false
                    opacity: enabled ? 1 : 0.4
                    onPressed: view.focusModel.finishSession()
                }
            }
        }
    }
}
