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
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: root.pressed()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: hover.hovered ? Theme.desktopPalette.fill : "transparent"
    }
    GlyphIcon {
        anchors.centerIn: parent
        glyph: root.glyph
        size: 18
        color: root.color
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.pressed() }
    ToolTip.visible: hover.hovered && root.tooltip.length > 0
    ToolTip.text: root.tooltip
    ToolTip.delay: 500
}
