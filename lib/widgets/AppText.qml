import QtQuick
import Miqvera

// A text in one of the typography styles. The style's line height is a
// multiple of the size with the extra space shared above and below the
// glyphs in proportion to the typeface's ascent and descent, so a line sits
// where the style's design puts it; Qt's fixed line height would put all of
// the extra space below.
Text {
    id: root

    property var style: AppTypography.bodyMedium
    // Kit texts grow with the user's text size; a drawing that must keep its
    // proportions (a widget preview) opts out.
    property bool followsTextScale: true
    readonly property var _style: followsTextScale ? KitTextScale.scaled(style, KitTextScale.scale) : style
    // Keeps the line at least as tall as the face's ascent and descent. Arabic
    // faces reach far above and below their nominal size, so a style's line
    // height alone would cut the tall strokes of a one-line, elided text.
    property bool fitsFace: false

    readonly property real _lineHeight: _style.height > 0
        ? Math.max(_style.height * _style.size, fitsFace ? metrics.ascent + metrics.descent : 0) : 0
    readonly property real _shift: _lineHeight > 0
        ? metrics.ascent - _lineHeight * metrics.ascent / (metrics.ascent + metrics.descent) : 0

    font: _style.font
    color: Theme.colors.textPrimary
    textFormat: Text.PlainText
    lineHeightMode: _lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: _lineHeight > 0 ? _lineHeight : 1.0
    topPadding: -_shift
    bottomPadding: _shift

    FontMetrics {
        id: metrics
        font: root.font
    }
}
