import QtQuick
import Miqvera

// The large lock-screen widget: the day's five prayers in a row or, as a
// list, one row each with the first marked.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property bool horizontal: look.design === WidgetPreviewDesign.LockHorizontal

    implicitHeight: horizontal ? 100 : list.height + 24

    Row {
        visible: root.horizontal
        anchors.verticalCenter: parent.verticalCenter
        x: 8
        width: parent.width - 16
        Repeater {
            model: root.horizontal ? root.look.cells : []
            Column {
                required property var modelData
                width: parent.width / 5
                spacing: 4
                WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: modelData.name }
                WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: modelData.time }
            }
        }
    }

    Column {
        id: list
        visible: !root.horizontal
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 4
        Repeater {
            model: root.horizontal ? [] : root.look.cells
            Rectangle {
                required property var modelData
                required property int index
                objectName: "lockRow" + index
                width: list.width
                height: rowName.implicitHeight + 10
                radius: 8
                color: modelData.background
                WidgetPreviewText {
                    id: rowName
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    part: modelData.name
                }
                WidgetPreviewText {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    part: modelData.time
                }
            }
        }
    }
}
