import QtQuick
import QtQuick.Shapes
import Miqvera

// A rounded box filled with a gradient from its top-left corner to its
// bottom-right one (a plain Rectangle's gradient runs along one axis only).
Shape {
    id: box

    property var colors: ["black", "white"]
    property real radius: 0
    readonly property real _r: Math.min(radius, width / 2, height / 2)

    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: box.width
            y2: box.height
            GradientStop { position: 0; color: box.colors[0] }
            GradientStop { position: 1; color: box.colors[box.colors.length - 1] }
        }
        startX: box._r
        startY: 0
        PathLine { x: box.width - box._r; y: 0 }
        PathArc { x: box.width; y: box._r; radiusX: box._r; radiusY: box._r }
        PathLine { x: box.width; y: box.height - box._r }
        PathArc { x: box.width - box._r; y: box.height; radiusX: box._r; radiusY: box._r }
        PathLine { x: box._r; y: box.height }
        PathArc { x: 0; y: box.height - box._r; radiusX: box._r; radiusY: box._r }
        PathLine { x: 0; y: box._r }
        PathArc { x: box._r; y: 0; radiusX: box._r; radiusY: box._r }
    }
}
