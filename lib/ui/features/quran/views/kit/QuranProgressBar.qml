import QtQuick
import Miqvera

// A thin bar with round ends; the value is clamped to 0..1.
Item {
    id: root

    property real value: 0
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    property color color: Theme.colors.primaryLight
    readonly property real fill: QuranKit.progressFill(value)

    implicitWidth: 200
    height: 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.palette.border
    }
    Rectangle {
        objectName: "quranProgressFill"
        width: parent.width * root.fill
        height: parent.height
        radius: height / 2
        visible: root.fill > 0
        color: root.color
    }
}
