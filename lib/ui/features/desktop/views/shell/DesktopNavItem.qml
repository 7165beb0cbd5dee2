import QtQuick
import QtQuick.Layouts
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

    Layout.fillWidth: true
    Layout.bottomMargin: 4
    implicitHeight: row.implicitHeight + 20

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.palette.fill
        opacity: root.selected ? 1 : (pressable.hovered ? 0.6 : 0)
        Behavior on opacity { NumberAnimation { duration: 140 } }
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12
        GlyphIcon {
            glyph: root.item ? root.item.glyph : ""
            size: 20
            duotone: root.selected
            color: root.selected ? root.palette.highlight : root.textColor
        }
        DesktopElidedText {
            Layout.fillWidth: true
            text: root.item ? root.item.label : ""
            style: DesktopType.sans(14, root.selected ? 600 : 500)
            color: root.textColor
        }
        AppText {
            text: root.item ? root.item.hint : ""
            style: DesktopType.sans(11)
            color: root.palette.text3
        }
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
