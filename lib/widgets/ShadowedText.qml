import QtQuick
import Miqvera

// Kit text with a soft shadow under it, for text laid over a picture (the
// sky, a photo) where a plain line would lose its edge. One line, unless it
// wraps: then it breaks at words within its width and grows, the shadow's
// lines with it.
Item {
    id: root

    property string text
    property alias style: label.style
    property alias color: label.color
    property alias horizontalAlignment: label.horizontalAlignment
    property alias followsTextScale: label.followsTextScale
    property color shadowColor: Qt.rgba(0, 0, 0, 0.35)
    property real shadowBlur: 4
    property point shadowOffset: Qt.point(0, 2)
    property bool wraps: false
    // The text drawn over its shadow as one picture, for a text that changes
    // often (a countdown's digit): its change then copies a picture that
    // is kept for the next time, instead of drawing glyphs over a shadow.
    property bool asPicture: false
    // What the box of a text drawn as a picture is measured from: one whose
    // every value is as wide and as high (a tabular figure) is laid out
    // once, not on each change.
    property string measuredText: text
    // A picture drawn shrunk by this from the top left corner (see TextShadow).
    property alias shownScale: shadow.shownScale

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    TextShadow {
        id: shadow
        // Shrunk from the text's corner, its place with it.
        x: (-margin + root.shadowOffset.x) * shownScale
        y: (-margin + root.shadowOffset.y) * shownScale
        width: label.width + 2 * margin
        height: label.height + 2 * margin
        text: root.text
        font: label.font
        color: root.shadowColor
        blurRadius: root.shadowBlur
        textBaseline: label.baselineOffset
        alignment: label.horizontalAlignment
        wraps: root.wraps
        lineSpacing: label.lineCount > 0 ? label.contentHeight / label.lineCount : 0
        textColor: root.asPicture ? label.color : "transparent"
        textOffset: Qt.point(-root.shadowOffset.x, -root.shadowOffset.y)
    }

    AppText {
        id: label
        anchors.fill: parent
        text: root.asPicture ? root.measuredText : root.text
        wrapMode: root.wraps ? Text.Wrap : Text.NoWrap
        maximumLineCount: root.wraps ? 2147483647 : 1
        // Still laid out: it gives the box, the baseline and the font.
        visible: !root.asPicture
    }
}
