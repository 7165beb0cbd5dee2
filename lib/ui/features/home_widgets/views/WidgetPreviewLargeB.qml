import QtQuick
import Miqvera

// The large B prayer widget on the night sky: the next prayer with its pill
// and countdown, the day's progress as five dots and the five prayers below.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property var texts: look.texts

    Column {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 32

        WidgetPreviewText { part: root.texts.hijri }
        Item { width: 1; height: 6; visible: !!root.texts.hijri && root.texts.hijri.visible }

        Item {
            objectName: "largeBHeader"
            width: parent.width
            height: Math.max(left.height, right.height)
            Column {
                id: left
                spacing: 4
                Rectangle {
                    objectName: "largeBPill"
                    width: pill.implicitWidth + 12
                    height: pill.implicitHeight + 2
                    radius: 6
                    color: root.look.accent
                    WidgetPreviewText { id: pill; anchors.centerIn: parent; part: root.texts.pill }
                }
                Row {
                    spacing: 6
                    WidgetPreviewText { id: name; part: root.texts.name }
                    WidgetPreviewText { anchors.bottom: name.bottom; part: root.texts.arabic }
                }
            }
            Column {
                id: right
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                WidgetPreviewText { anchors.right: parent.right; part: root.texts.countdown }
                WidgetPreviewText { anchors.right: parent.right; part: root.texts.remaining }
            }
        }

        Item { width: 1; height: 9 }
        Rectangle { width: parent.width; height: 1; color: root.look.rule }
        Item { width: 1; height: 6 }

        Row {
            objectName: "largeBDots"
            width: parent.width
            Repeater {
                model: root.look.cells
                Item {
                    required property var modelData
                    width: parent.width / 5
                    height: 9
                    RadialGlow {
                        anchors.centerIn: parent
                        visible: modelData.dotGlow.a > 0
                        width: modelData.dotDiameter + 14
                        height: width
                        color: modelData.dotGlow
                        centreOpacity: modelData.dotGlow.a
                        middleOpacity: modelData.dotGlow.a / 3
                        middleStop: 0.45
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: modelData.dotDiameter
                        height: width
                        radius: width / 2
                        color: modelData.dotFill
                        border.width: modelData.dotRing.a > 0 ? 1 : 0
                        border.color: modelData.dotRing
                    }
                }
            }
        }

        Item { width: 1; height: 5 }

        Row {
            objectName: "largeBStrip"
            width: parent.width
            Repeater {
                model: root.look.cells
                Item {
                    required property var modelData
                    required property int index
                    objectName: "largeBCell" + index
                    width: parent.width / 5
                    height: cell.height + 10
                    Rectangle {
                        objectName: "largeBCellBackground"
                        anchors.fill: parent
                        anchors.leftMargin: 2
                        anchors.rightMargin: 2
                        radius: 10
                        color: modelData.background
                    }
                    Column {
                        id: cell
                        anchors.centerIn: parent
                        WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: modelData.name }
                        WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: modelData.time }
                    }
                }
            }
        }
    }
}
