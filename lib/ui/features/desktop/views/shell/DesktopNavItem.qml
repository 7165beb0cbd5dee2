import QtQuick
import QtQuick.Layouts
import Miqvera

// One sidebar entry: glyph, label and shortcut hint; a tap selects its section.
Item {
    id: root
    objectName: "nav" + (item ? item.label : "")

    property var item
    property ShellModel model
    readonly property bool selected: !!model && !!item && model.section === item.section
    readonly property var palette: Theme.desktopPalette
    readonly property color textColor: selected || hover.hovered ? palette.text : palette.text2

    Layout.fillWidth: true
    Layout.bottomMargin: 4
    implicitHeight: row.implicitHeight + 20

    Accessible.role: Accessible.Button
    Accessible.name: item ? item.label : ""
    Accessible.checked: selected

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.palette.fill
        opacity: root.selected ? 1 : (hover.hovered ? 0.6 : 0)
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
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.model.select(root.item.section) }
}
