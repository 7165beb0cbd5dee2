import QtQuick
import Miqvera

// A row of a Preferences group: an icon tile, the title over a smaller
// subtitle, an optional control below them (`below`), and trailing controls
// at the right, top-aligned. `divided` draws the hairline above the row; the
// first row of a group leaves it off.
Item {
    id: root

    property string glyph
    property string title
    property string subtitle
    property bool divided: true
    default property alias below: belowHolder.data
    property alias trailing: trailingHolder.data

    readonly property real _textX: 18 + 34 + 14

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.height, trailingHolder.height, 34) + 2 * 16

    Rectangle {
        objectName: "rowDivider"
        visible: root.divided
        x: root._textX
        width: root.width - x
        height: 1
        color: Theme.desktopPalette.line
    }
    DesktopIconTile {
        x: 18
        y: 16
        icon: root.glyph
    }
    Column {
        id: texts
        x: root._textX
        y: 16
        width: Math.max(0, root.width - x - 18 - (trailingHolder.width > 0 ? trailingHolder.width + 14 : 0))
        spacing: 3

        AppText {
            objectName: "rowTitle"
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            style: DesktopType.sans(14, 600)
            color: Theme.desktopPalette.text
        }
        AppText {
            objectName: "rowSubtitle"
            width: parent.width
            visible: text.length > 0
            text: root.subtitle
            wrapMode: Text.Wrap
            style: DesktopType.sans(12.5)
            color: Theme.desktopPalette.text3
        }
        Item {
            width: 1
            height: 8
            visible: belowHolder.visibleChildren.length > 0
        }
        Column {
            id: belowHolder
            width: parent.width
            spacing: 8
        }
    }
    Row {
        id: trailingHolder
        x: root.width - 18 - width
        y: 16
        spacing: 8
    }
}
