import QtQuick
import Miqvera

// One line slot of a text page: its words, a surah banner, the basmala or
// nothing. Words are one Text each in a right-to-left row (their glyph codes
// are private-use characters, which one string would lay out left to right),
// scaled down, never up, to the slot.
Item {
    id: slot
    required property var modelData
    required property MushafTextPageModel pageModel
    // Read from the line once: each read of a line converts it whole, its
    // words with it.
    readonly property string kind: modelData.kind
    readonly property real fontSize: pageModel.fontSize

    Row {
        id: words
        objectName: "mushafWordLine"
        visible: slot.kind === "words"
        anchors.centerIn: parent
        layoutDirection: Qt.RightToLeft
        scale: Math.min(1, slot.width / Math.max(1, implicitWidth), slot.height / Math.max(1, implicitHeight))

        Repeater {
            model: words.visible ? slot.modelData.words : []
            delegate: Text {
                id: word
                required property var modelData
                objectName: "mushafWord"
                text: word.modelData.text
                font.family: word.modelData.family
                font.pixelSize: slot.fontSize
                color: word.modelData.color
                TapHandler {
                    enabled: slot.pageModel.tappable
                    onTapped: slot.pageModel.tapWord(word.modelData.verseKey)
                }
                HoverHandler {
                    enabled: slot.pageModel.tappable
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
    }

    Text {
        id: basmala
        visible: slot.kind === "basmala"
        anchors.centerIn: parent
        // Set only where it shows: a hidden Text is still shaped, and every
        // slot of every page has this one.
        text: slot.kind === "basmala" ? "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ" : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font.family: slot.pageModel.fallbackFamily
        font.pixelSize: 0.86 * slot.fontSize
        color: Qt.alpha(slot.pageModel.ink, 0.92)
        scale: Math.min(1, slot.width / Math.max(1, implicitWidth), slot.height / Math.max(1, implicitHeight))
    }

    Rectangle {
        id: banner
        objectName: "mushafSurahBanner"
        visible: slot.kind === "banner"
        anchors.centerIn: parent
        width: glyph.implicitWidth + 1.8 * slot.fontSize
        height: glyph.implicitHeight + 0.44 * slot.fontSize
        radius: 14
        color: Qt.alpha(slot.pageModel.gold, 0.12)
        border.color: Qt.alpha(slot.pageModel.gold, 0.65)
        border.width: 1.5
        scale: Math.min(1, slot.width / Math.max(1, width), slot.height / Math.max(1, height))

        Loader {
            id: glyphLoader
            anchors.centerIn: parent
            active: banner.visible
            sourceComponent: SurahNameGlyph {
                surah: slot.modelData.surah
                surahName: slot.modelData.surahName
                glyphHeight: 1.2 * slot.fontSize
                color: slot.pageModel.gold
                fallbackFamily: slot.pageModel.fallbackFamily
                width: implicitWidth
                height: implicitHeight
            }
        }
        QtObject {
            id: glyph
            readonly property real implicitWidth: glyphLoader.item ? glyphLoader.item.implicitWidth : 0
            readonly property real implicitHeight: glyphLoader.item ? glyphLoader.item.implicitHeight : 0
        }
    }
}
