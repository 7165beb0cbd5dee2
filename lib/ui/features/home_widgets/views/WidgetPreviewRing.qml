import QtQuick
import Miqvera

// The ring small prayer widget: the day's progress as a ring beside the
// next prayer and its countdown.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property var texts: look.texts

    Row {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        PreviewRing {
            objectName: "previewRing"
            anchors.verticalCenter: parent.verticalCenter
            width: 60
            height: 60
            value: root.look.ringValue
            strokeWidth: 5
            color: root.look.accent
            trackColor: root.look.rule
            WidgetPreviewText { anchors.centerIn: parent; part: root.texts.percent }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            WidgetPreviewText { part: root.texts.label }
            Row {
                spacing: 5
                WidgetPreviewText { id: name; part: root.texts.name }
                WidgetPreviewText { anchors.bottom: name.bottom; part: root.texts.arabic }
            }
            WidgetPreviewText { part: root.texts.countdown }
        }
    }
}
