import QtQuick
import Miqvera

// The Hijri date widget: today's Hijri day, month and year over the faint
// month name, with the Gregorian date below.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property var texts: look.texts

    Column {
        x: 14
        y: 12
        WidgetPreviewText { part: root.texts.label }
        Item { width: 1; height: 20 }
        WidgetPreviewText { part: root.texts.day }
        WidgetPreviewText { part: root.texts.month }
        WidgetPreviewText { part: root.texts.year }
        WidgetPreviewText { part: root.texts.gregorian }
    }
}
