import QtQuick
import Miqvera

// One word in the Quran face on a line of lineHeight times its size. The face
// reaches far above and below its size, and its own line would hold whatever
// is set under the word (its meaning) a line's height away from it. Here the
// line is trimmed to the given height, the space shared above and below the
// glyphs in proportion to the face's ascent and descent; the few strokes that
// reach beyond are drawn over the line's edges.
Item {
    id: root

    property alias text: word.text
    property alias color: word.color
    property real size: 31
    property real lineHeight: 1.45
    // Keeps the line at least as tall as the face's ascent and descent, so
    // that no stroke reaches past it: for a word with a text set right under
    // it (its meaning) or a row of words under it.
    property bool fitsFace: false

    implicitWidth: word.implicitWidth
    implicitHeight: Math.max(size * lineHeight, fitsFace ? metrics.ascent + metrics.descent : 0)

    Text {
        id: word
        y: root.implicitHeight * metrics.ascent / (metrics.ascent + metrics.descent) - metrics.ascent
        textFormat: Text.PlainText
        font.family: AppFonts.quran
        font.pixelSize: Math.round(root.size)

        FontMetrics {
            id: metrics
            font: word.font
        }
    }
}
