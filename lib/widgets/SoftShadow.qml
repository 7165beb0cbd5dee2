import QtQuick

// A blurred drop shadow from plain shapes (shader effects do not render on
// every backend): a few rounded layers spreading over the blur distance.
// Place it behind the shape, filling it.
Item {
    id: root

    property real radius: 0
    property color color: Qt.rgba(0, 0, 0, 0.1)
    property real offsetY: 0
    property real blur: 4
    readonly property int layers: 4

    Repeater {
        model: root.layers
        Rectangle {
            required property int index
            readonly property real spread: root.blur / 2 * (index + 1) / root.layers
            x: -spread
            y: root.offsetY - spread
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: root.radius + spread
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / root.layers)
        }
    }
}
