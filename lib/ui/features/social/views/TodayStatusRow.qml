import QtQuick
import Miqvera

// Today's five prayers of one member: a filled check for a marked prayer,
// an empty circle otherwise, spread across the width.
Item {
    id: root

    // [{label, done}] in prayer order.
    property var cells: []

    // As tall as its tallest cell: the labels grow with the text size.
    implicitHeight: {
        let tallest = 18 + 2 + 16
        for (let i = 0; i < cellRepeater.count; ++i) {
            const cell = cellRepeater.itemAt(i)
            if (cell)
                tallest = Math.max(tallest, cell.implicitHeight)
        }
        return tallest
    }

    Repeater {
        id: cellRepeater
        model: root.cells
        Column {
            required property var modelData
            required property int index
            objectName: "statusCell_" + index
            readonly property string label: modelData.label
            readonly property bool done: modelData.done
            x: root.cells.length > 1 ? index * (root.width - width) / (root.cells.length - 1) : 0
            spacing: 2
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: modelData.done ? "check_circle_rounded" : "circle_outlined"
                size: 18
                color: modelData.done ? Theme.colors.primary : Theme.colors.textTertiary
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: modelData.label
                style: AppTypography.labelSmall
                color: Theme.colors.textTertiary
            }
        }
    }
}
