import QtQuick
import QtQuick.Controls
import Miqvera

// A round header button with a glyph and a tooltip.
Rectangle {
    id: root

    property string glyph
    property string tooltip
    signal tapped()

    implicitWidth: 36
    implicitHeight: 36
    width: implicitWidth
    height: implicitHeight
    radius: width / 2
    color: Theme.desktopPalette.card
    border.width: 1
    border.color: Theme.desktopPalette.line

    // The ink of a press, kept inside the circle.
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Theme.desktopPalette.text
        opacity: pressable.pressed ? 0.10 : pressable.hovered ? 0.04 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    GlyphIcon {
        anchors.centerIn: parent
        glyph: root.glyph
        size: 18
        color: Theme.desktopPalette.text2
    }
    DesktopPressable {
        id: pressable
        radius: root.radius
        Accessible.name: root.tooltip
        onActivated: root.tapped()
    }
    ToolTip.visible: pressable.hovered || pressable.activeFocus
    ToolTip.text: root.tooltip
    ToolTip.delay: 500
}
