import QtQuick
import Miqvera

// A day of the next Hijri month that completes the last week; it reacts to
// nothing.
Rectangle {
    id: root

    required property var cell
    property bool compact: false

    color: "transparent"
    border.width: 1
    border.color: Theme.desktopPalette.line
    clip: true

    readonly property real inset: compact ? 6 : 10

    AppText {
        objectName: "outsideNumber"
        x: root.inset
        y: root.inset - 2
        text: root.cell.number
        style: DesktopType.numeral(root.compact ? 16 : 20)
        color: Theme.desktopPalette.text3
    }
    DesktopChip {
        objectName: "outsideMonth"
        visible: root.cell.monthLabel.length > 0 && !root.compact
        x: root.inset
        y: (root.height - height) / 2 + 4
        width: Math.min(implicitWidth, root.width - 2 * root.inset)
        label: root.cell.monthLabel
        size: 10
        background: Theme.desktopPalette.highlightSoft
        foreground: Theme.desktopPalette.highlight
    }
    DesktopElidedText {
        objectName: "outsideDate"
        x: root.inset
        y: root.height - height - root.inset + 2
        width: root.width - 2 * root.inset
        text: root.cell.secondLine
        style: DesktopType.sans(11)
        color: Theme.desktopPalette.text3
    }
}
