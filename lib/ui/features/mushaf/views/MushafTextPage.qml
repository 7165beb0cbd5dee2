import QtQuick
import Miqvera

// One mushaf page as text, line for line like the printed page.
Item {
    id: root
    property int page: 1
    property string highlightedVerseKey: ""
    property int highlightedWordPosition: 0
    property bool active: true
    property bool naturalHeight: false
    property bool versePicking: false
    property bool verseTapEnabled: false
    // In the vertical pager a page taller than the pager takes the swipes
    // up and down itself, to scroll: pulled on past its end (or its start)
    // it asks for the next (or the previous) page instead.
    property bool turnsAtItsEnds: false
    signal verseTapped(string verseKey)
    signal turnRequested(int step)
    // Taller than its place: it scrolls inside itself.
    readonly property bool scrollsInside: scroller.interactive

    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    readonly property real bannerHeight: textModel.openingBanner ? 52 : 0
    readonly property real fullPageHeight: 15 * textModel.slotHeight

    // A page of the continuous list stands as tall as a full printed page of
    // 15 lines, also until its lines come (a list of empty pages would build
    // dozens of them to fill the screen, each loading and setting its words)
    // and on the opening pages, whose few lines stand in its middle.
    implicitHeight: naturalHeight ? (textModel.shown ? Math.max(content.implicitHeight, fullPageHeight) : fullPageHeight) + 14 : 0

    MushafTextPageModel {
        id: textModel
        page: root.page
        highlightedVerseKey: root.highlightedVerseKey
        highlightedWordPosition: root.highlightedWordPosition
        active: root.active
        naturalHeight: root.naturalHeight
        versePicking: root.versePicking
        verseTapEnabled: root.verseTapEnabled
        dark: Theme.dark
        pageWidth: root.width
        // In the list the page takes the height its lines give it.
        pageHeight: root.naturalHeight ? 0 : root.height
        onVerseTapped: (verseKey) => root.verseTapped(verseKey)
    }
    Component.onCompleted: textModel.start()

    AppSpinner {
        objectName: "mushafTextSpinner"
        anchors.centerIn: parent
        visible: textModel.loading
        size: 28
        strokeWidth: 2
        color: Qt.alpha(textModel.ink, 0.4)
    }

    MushafPageMessage {
        anchors.centerIn: parent
        visible: !textModel.loading && !textModel.shown
        text: textModel.errorText
        color: Qt.alpha(textModel.ink, 0.5)
        buttonColor: textModel.ink
        onRetry: textModel.retry()
    }

    // A page set at the size its width allows may need more height than the
    // pager has (a small phone, the bars shown): it scrolls, up and down,
    // inside its page; the horizontal pager still turns pages sideways, the
    // vertical one when the page is pulled on past an end. In the
    // continuous list the page is as tall as its lines and never scrolls.
    Flickable {
        id: scroller
        objectName: "mushafPageScroll"
        anchors.fill: parent
        visible: textModel.shown
        contentWidth: width
        contentHeight: content.y + content.implicitHeight + 6
        interactive: !root.naturalHeight && contentHeight > height + 0.5
        clip: interactive
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: root.turnsAtItsEnds ? Flickable.DragOverBounds : Flickable.StopAtBounds
        // How far past an end a pull turns the page: a deliberate pull, not
        // the give at the end of a scroll.
        readonly property real turningPull: 32
        onDraggingChanged: {
            if (dragging || !root.turnsAtItsEnds)
                return
            if (verticalOvershoot > turningPull)
                root.turnRequested(1)
            else if (verticalOvershoot < -turningPull)
                root.turnRequested(-1)
        }

        // The slots stand one under the other, each slotHeight high, under the
        // opening page's banner; a repeater sets only those that hold something.
        Item {
            id: content
            objectName: "mushafTextLines"
            visible: textModel.shown
            x: 24
            y: textModel.centred ? 8 + Math.max(0, (root.height - 18 - height) / 2) : 8
            width: Math.max(0, root.width - 48)
            implicitHeight: root.bannerHeight + textModel.lineCount * textModel.slotHeight

            Item {
                visible: textModel.openingBanner
                width: content.width
                height: root.bannerHeight

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 44
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: (content.width - 164) / 2
                        height: 1
                        color: root.palette.border
                    }
                    Text {
                        width: 164
                        height: 44
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        // A hidden Text is still shaped: only the first page sets it.
                        text: textModel.openingBanner ? "سُورَةُ الْفَاتِحَةِ" : ""
                        font.family: AppFonts.amiri
                        font.pixelSize: 22
                        lineHeight: 40
                        lineHeightMode: Text.FixedHeight
                        color: root.palette.accent
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: (content.width - 164) / 2
                        height: 1
                        color: root.palette.border
                    }
                }
            }

            Repeater {
                model: textModel.wordLines
                delegate: MushafWordLine {
                    y: root.bannerHeight + slotIndex * textModel.slotHeight
                    width: content.width
                    height: textModel.slotHeight
                    pageModel: textModel
                }
            }
            Repeater {
                model: textModel.ornaments
                delegate: MushafTextSlot {
                    y: root.bannerHeight + slotIndex * textModel.slotHeight
                    width: content.width
                    height: textModel.slotHeight
                    pageModel: textModel
                }
            }
        }
    }
}
