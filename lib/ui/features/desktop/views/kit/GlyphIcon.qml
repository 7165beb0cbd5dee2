import QtQuick
import Miqvera

// A glyph of the desktop icon family, recoloured as a whole. "fill" wins
// over "duotone"; the colour defaults to the secondary text colour.
Image {
    id: root

    property string glyph
    property real size: 20
    property color color: Theme.desktopPalette.text2
    property bool duotone: false
    property bool fill: false

    width: size
    height: size
    // The provider draws at this size times the device pixel ratio.
    sourceSize: Qt.size(Math.ceil(size), Math.ceil(size))
    source: Glyphs.source(glyph, duotone, fill, color)
    fillMode: Image.PreserveAspectFit
    smooth: true
}
