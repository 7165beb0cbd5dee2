import QtQuick
import Miqvera

// The large prayer widget: the date and city, the day's five prayers with
// the next one marked, and the countdown and sunrise.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property var texts: look.texts

    Item {
        x: 12
        y: 14
        width: parent.width - 24
        height: parent.height - 28

        WidgetPreviewText { part: root.texts.date }
        WidgetPreviewText { anchors.right: parent.right; part: root.texts.city }

        // The columns keep their own widths with equal space around each:
        // the times are wide for the card, equal cells would crowd them.
        Row {
            id: columns
            readonly property real used: {
                let sum = 0
                for (let index = 0; index < prayers.count; ++index) {
                    const column = prayers.itemAt(index)
                    sum += column ? column.implicitWidth : 0
                }
                return sum
            }
            x: spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: Math.max(0, (parent.width - used) / (prayers.count + 1))
            Repeater {
                id: prayers
                model: root.look.cells
                Column {
                    required property var modelData
                    spacing: 2
                    WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: modelData.name }
                    WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: modelData.time }
                }
            }
        }

        WidgetPreviewText { anchors.bottom: parent.bottom; part: root.texts.countdown }
        WidgetPreviewText { anchors.bottom: parent.bottom; anchors.right: parent.right; part: root.texts.sunrise }
    }
}
