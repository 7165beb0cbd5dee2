import QtQuick
import Miqvera

// Equal segments on a card-coloured track; the current one has the primary
// fill. A tap reports its index, also on the current segment.
Rectangle {
    id: root

    property var labels: []
    property int current: 0
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    signal tapped(int index)

    implicitWidth: 240
    height: 44
    radius: 16
    color: Theme.colors.backgroundCard

    Row {
        anchors.fill: parent
        anchors.margins: 4
        Repeater {
            model: root.labels
            delegate: Rectangle {
                required property string modelData
                required property int index
                readonly property bool isCurrent: index === root.current
                objectName: root.objectName + modelData
                width: (root.width - 8) / Math.max(1, root.labels.length)
                height: root.height - 8
                radius: 12
                color: isCurrent ? Theme.colors.primary : "transparent"
                Behavior on color { ColorAnimation { duration: 200 } }
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.selected: isCurrent
                QuranText {
                    anchors.centerIn: parent
                    text: modelData
                    size: 14
                    lineHeight: 22
                    weight: 600
                    color: isCurrent ? root.palette.onPrimary : Theme.colors.textSecondary
                }
                TapHandler { onTapped: root.tapped(index) }
            }
        }
    }
}
