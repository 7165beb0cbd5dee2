import QtQuick
import Miqvera

// One sidebar entry: glyph, label and shortcut hint; a tap selects its section.
Item {
    id: root
    objectName: "nav" + (item ? item.label : "")

    property var item
    property ShellModel model
    // The sidebar, whose entries Up and Down walk.
    property alias arrowGroup: pressable.arrowGroup
    readonly property bool selected: !!model && !!item && model.section === item.section
    readonly property var palette: Theme.desktopPalette
    readonly property color textColor: selected || pressable.hovered ? palette.text : palette.text2

    implicitHeight: Math.max(icon.height, Math.ceil(label.implicitHeight), Math.ceil(hint.implicitHeight)) + 20

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.palette.fill
        opacity: root.selected ? 1 : (pressable.hovered ? 0.6 : 0)
        // Out of the scene while it draws nothing: every frame walks, and
        // weighs against what changed, each node the scene holds.
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 140 } }
    }
    // Placed as a row layout would place them (whole pixels, the label
    // taking the room the glyph and the hint leave), by bindings: a layout
    // places its items only after they are complete, and the label, cut to
    // its room, would be laid out again at each width it passes through.
    GlyphIcon {
        id: icon
        x: 12
        y: Math.round((root.height - height) / 2)
        glyph: root.item ? root.item.glyph : ""
        size: 20
        duotone: root.selected
        color: root.selected ? root.palette.highlight : root.textColor
    }
    DesktopElidedText {
        id: label
        x: icon.x + icon.width + 12
        y: Math.round((root.height - height) / 2)
        width: Math.max(0, hint.x - 12 - x)
        height: Math.ceil(implicitHeight)
        text: root.item ? root.item.label : ""
        style: DesktopType.sans(14, root.selected ? 600 : 500)
        color: root.textColor
    }
    AppText {
        id: hint
        x: root.width - 12 - width
        y: Math.round((root.height - height) / 2)
        width: Math.ceil(implicitWidth)
        height: Math.ceil(implicitHeight)
        text: root.item ? root.item.hint : ""
        style: DesktopType.sans(11)
        color: root.palette.text3
    }
    DesktopPressable {
        id: pressable
        objectName: root.objectName + "Button"
        radius: 10
        Accessible.name: root.item ? root.item.label : ""
        Accessible.checkable: true
        Accessible.checked: root.selected
        onActivated: root.model.select(root.item.section)
    }
}
