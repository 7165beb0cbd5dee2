import QtQuick
import QtQuick.Controls
import Miqvera

// A text field of the place screens: filled with the card colour, a rounded
// outline that takes the highlight while focused, and a leading glyph.
TextField {
    id: root

    property string glyph

    leftPadding: 44
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    color: Theme.desktopPalette.text
    placeholderTextColor: Theme.desktopPalette.text3
    selectionColor: Theme.desktopPalette.highlightSoft
    selectedTextColor: Theme.desktopPalette.text
    font: DesktopType.sans(14).font

    cursorDelegate: Rectangle {
        width: 1.5
        color: Theme.desktopPalette.highlight
        visible: root.activeFocus && root.cursorVisible
    }
    background: Rectangle {
        radius: 14
        color: Theme.desktopPalette.card
        border.width: 1
        border.color: root.activeFocus ? Theme.desktopPalette.highlight : Theme.desktopPalette.line
        GlyphIcon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.glyph
            size: 18
            color: Theme.desktopPalette.text3
        }
    }
    // Only a field reached by Tab shows the ring; a clicked one has its caret.
    DesktopFocusRing {
        shown: root.activeFocus && (root.focusReason === Qt.TabFocusReason || root.focusReason === Qt.BacktabFocusReason)
        controlRadius: 14
    }
}
