import QtQuick
import Miqvera

// The small lock-screen widget: the next prayer and its time on one line, a
// rule, and the time left, in the chosen text colour.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property var texts: look.texts

    Column {
        anchors.centerIn: parent

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            WidgetPreviewText { id: name; part: root.texts.name }
            WidgetPreviewText {
                anchors.baseline: name.baseline
                leftPadding: 8
                rightPadding: 8
                part: root.texts.dot
            }
            WidgetPreviewText { anchors.baseline: name.baseline; part: root.texts.time }
            Item { width: 3; height: 1 }
            WidgetPreviewText { anchors.baseline: name.baseline; part: root.texts.period }
        }
        Item { width: 1; height: 8 }
        Rectangle {
            objectName: "smallLockRule"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 140
            height: 1
            color: root.look.rule
        }
        Item { width: 1; height: 8 }
        WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: root.texts.remaining }
    }
}
