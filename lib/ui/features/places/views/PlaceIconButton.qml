import QtQuick
import QtQuick.Controls
import Miqvera

// A round icon button of the place screens with a tooltip.
Item {
    id: root

    property string glyph
    property string tooltip
    property color color: Theme.desktopPalette.text2
    signal pressed()

    width: 34
    height: 34
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: pressable.hovered ? Theme.desktopPalette.fill : "transparent"
    }
    GlyphIcon {
        anchors.centerIn: parent
        glyph: root.glyph
        size: 18
        color: root.color
    }
    DesktopPressable {
        id: pressable
        radius: root.width / 2
        Accessible.name: root.tooltip
        onActivated: root.pressed()
    }
    ToolTip.visible: (pressable.hovered || pressable.activeFocus) && root.tooltip.length > 0
    ToolTip.text: root.tooltip
    ToolTip.delay: 500
}
