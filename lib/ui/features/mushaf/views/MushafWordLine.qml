import QtQuick
import Miqvera

// A line slot of a text page that holds words, scaled down, never up, to the
// slot: one Text for the whole line where the model joined it, else one Text
// each in a right-to-left row (glyph codes are private-use characters, which
// one string would lay out left to right; and a word to be picked is an item
// to be found under the finger). While the page takes picks, a tap reports
// the verse of the word under it: one handler for the line, not one per word.
Item {
    id: slot
    required property int slotIndex
    required property var words
    required property string joinedText
    required property MushafTextPageModel pageModel
    readonly property real fontSize: pageModel.fontSize

    Row {
        id: line
        objectName: "mushafWordLine"
        anchors.centerIn: parent
        layoutDirection: Qt.RightToLeft
        scale: Math.min(1, slot.width / Math.max(1, implicitWidth), slot.height / Math.max(1, implicitHeight))

        Repeater {
            model: slot.joinedText.length > 0 ? 1 : 0
            delegate: Text {
                objectName: "mushafWord"
                text: slot.joinedText
                textFormat: Text.StyledText
                font.family: slot.pageModel.fallbackFamily
                font.pixelSize: slot.fontSize
                color: slot.pageModel.ink
            }
        }
        Repeater {
            model: slot.joinedText.length > 0 ? null : slot.words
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
