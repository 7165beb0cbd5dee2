import QtQuick
import Miqvera

// A small pill label: an optional dot, then an optional glyph, then the
// text, cut with an ellipsis when the chip is narrower than its content.
Rectangle {
    id: root

    property string label
    property color background: Theme.desktopPalette.positiveSoft
    property color foreground: Theme.desktopPalette.positiveText
    property string glyph: ""
    property bool dot: false
    property real size: 11
    // The whole label in a tooltip while the label is cut (the keyboard is on
    // what the chip belongs to).
    property bool wholeLabelShown: false
    readonly property bool labelCut: labelText.truncated

    readonly property real _dotWidth: dot ? 6 + 5 : 0
    readonly property real _glyphWidth: glyph.length > 0 ? size + 2 + 3 : 0
    readonly property real _leading: _dotWidth + _glyphWidth

    implicitWidth: 8 + _leading + labelText.implicitWidth + 8
    implicitHeight: Math.max(labelText.implicitHeight, glyph.length > 0 ? size + 2 : 0) + 6
    radius: height / 2
    color: background

    Rectangle {
        objectName: "chipDot"
        visible: root.dot
        x: 8
        width: 6
        height: 6
        radius: 3
        color: root.foreground
        anchors.verticalCenter: parent.verticalCenter
    }
    GlyphIcon {
        objectName: "chipGlyph"
        visible: root.glyph.length > 0
        x: 8 + root._dotWidth
        glyph: root.glyph
        size: root.size + 2
        color: root.foreground
        anchors.verticalCenter: parent.verticalCenter
    }
    DesktopElidedText {
        id: labelText
        objectName: "chipLabel"
        x: 8 + root._leading
        width: Math.max(0, Math.min(implicitWidth, root.width - x - 8))
        text: root.label
        wholeTextShown: root.wholeLabelShown
        style: DesktopType.sans(root.size, 600)
        color: root.foreground
        anchors.verticalCenter: parent.verticalCenter
    }
}
