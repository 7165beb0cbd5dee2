import QtQuick
import Miqvera

// An icon of the icon fonts, by its name ("refresh", "arrow_back"); a name
// ending in "_outlined" or "_rounded" is drawn in that style.
Text {
    property string name
    property real size: 24

    text: AppFonts.iconLigature(name)
    textFormat: Text.PlainText
    font.family: AppFonts.iconFamilyOf(name)
    font.pixelSize: size
    color: Theme.colors.textPrimary
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
