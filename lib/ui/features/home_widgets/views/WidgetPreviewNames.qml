import QtQuick
import Miqvera

// The 99 names widget: one name in Arabic with its reading and meaning,
// its place among the 99 and the marks that browse them.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property var texts: look.texts

    Item {
        x: 12
        y: 8
        width: parent.width - 24
        height: parent.height - 12

        WidgetPreviewText { id: counter; anchors.right: parent.right; part: root.texts.counter }
        Column {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -2
            WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: root.texts.arabic }
            WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: root.texts.name }
            WidgetPreviewText {
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                part: root.texts.meaning
            }
        }
        WidgetPreviewText { anchors.bottom: parent.bottom; part: root.texts.previous }
        WidgetPreviewText { anchors.bottom: parent.bottom; anchors.right: parent.right; part: root.texts.next }
    }
}
