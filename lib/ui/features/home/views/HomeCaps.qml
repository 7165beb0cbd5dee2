import QtQuick
import Miqvera

// A letter-spaced capitals label of the home cards.
Text {
    property int weight: 700
    property int size: 11
    readonly property var _style: AppTypography.base(weight, size)

    textFormat: Text.PlainText
    font.family: _style.font.family
    font.weight: _style.font.weight
    font.pixelSize: size
    font.letterSpacing: 1.2
    color: Theme.colors.textTertiary
}
