import QtQuick
import Miqvera

// The bar small prayer widget: the next prayer and its time beside the countdown.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property var texts: look.texts

    Column {
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        WidgetPreviewText { part: root.texts.name }
        WidgetPreviewText { part: root.texts.time }
    }
    WidgetPreviewText {
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        part: root.texts.countdown
    }
}
