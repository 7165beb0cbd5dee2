import QtQuick
import Miqvera

// An icon of the icon font, by its name ("refresh", "arrow_back").
Text {
    property string name
    property real size: 24

    text: name
    textFormat: Text.PlainText
    font.family: AppFonts.icons
    font.pixelSize: size
    color: Theme.colors.textPrimary
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
