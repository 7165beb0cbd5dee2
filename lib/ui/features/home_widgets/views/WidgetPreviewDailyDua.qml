import QtQuick
import Miqvera

// The daily du'a widget: the Arabic line across the width and its meaning,
// cut after two lines.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property var texts: look.texts

    Column {
        x: 16
        y: 14
        width: parent.width - 32
        WidgetPreviewText { part: root.texts.label }
        Item { width: 1; height: 16 }
        WidgetPreviewText {
            width: parent.width
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideLeft
            fitsFace: true
            part: root.texts.arabic
        }
        Item { width: 1; height: 10 }
        WidgetPreviewText {
            objectName: "duaTranslation"
            width: parent.width
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            part: root.texts.translation
        }
    }
}
