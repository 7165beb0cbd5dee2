import QtQuick
import Miqvera

// A line slot of a text page that holds words: one Text each in a
// right-to-left row (their glyph codes are private-use characters, which one
// string would lay out left to right), scaled down, never up, to the slot.
// While the page takes picks, a tap reports the verse of the word under it:
// one handler for the line, not one per word, as a page has a hundred words.
Item {
    id: slot
    required property int slotIndex
    required property var words
    required property MushafTextPageModel pageModel
    readonly property real fontSize: pageModel.fontSize

    Row {
        id: line
        objectName: "mushafWordLine"
        anchors.centerIn: parent
        layoutDirection: Qt.RightToLeft
        scale: Math.min(1, slot.width / Math.max(1, implicitWidth), slot.height / Math.max(1, implicitHeight))

        Repeater {
            model: slot.words
            delegate: Text {
                required property string wordText
                required property string wordFamily
                required property color wordColor
                required property string verseKey
                objectName: "mushafWord"
                text: wordText
                font.family: wordFamily
                font.pixelSize: slot.fontSize
                color: wordColor
            }
        }
        TapHandler {
            enabled: slot.pageModel.tappable
            onTapped: (eventPoint) => {
                const word = line.childAt(eventPoint.position.x, eventPoint.position.y)
                if (word && word.verseKey !== undefined)
                    slot.pageModel.tapWord(word.verseKey)
            }
        }
        HoverHandler {
            enabled: slot.pageModel.tappable
            cursorShape: Qt.PointingHandCursor
        }
    }
}
