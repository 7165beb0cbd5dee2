import QtQuick
import Miqvera

// An achievement's own icon, a glyph of its icon font.
Text {
    property string glyph
    property string family
    property real size: 24

    text: glyph
    font.family: AppFonts.iconFamily(family)
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
