import QtQuick
import QtQuick.Shapes
import Miqvera

// A box filled with a gradient from its top-left corner to its bottom-right
// one (a plain Rectangle's gradient runs along one axis only), its corners
// rounded: the top and bottom pairs each by their own radius.
Shape {
    id: box

    // Spread evenly: two colours meet halfway at their mix, three at the middle one.
    property var colors: ["black", "white"]
    property real radius: 0
    property real topRadius: radius
    // Smooth curved edges through a multisampled layer; a band that spans the
    // window (the header bands) can do without it.
    property bool antialiased: true

    readonly property real _top: Math.min(topRadius, width / 2, height / 2)
    readonly property real _bottom: Math.min(radius, width / 2, height / 2)
    function _stop(at) {
        const n = colors.length
        if (n === 0)
            return "transparent"
        if (at === 0 || n === 1)
            return colors[0]
        if (at === 1)
            return colors[n - 1]
        if (n % 2 === 1)
            return colors[(n - 1) / 2]
        return Qt.tint(colors[n / 2 - 1], Qt.alpha(colors[n / 2], 0.5))
    }

    layer.enabled: antialiased
    layer.samples: 4

    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: box.width
            y2: box.height
            GradientStop { position: 0; color: box._stop(0) }
            GradientStop { position: 0.5; color: box._stop(0.5) }
            GradientStop { position: 1; color: box._stop(1) }
        }
        startX: box._top
        startY: 0
        PathLine { x: box.width - box._top; y: 0 }
        PathArc { x: box.width; y: box._top; radiusX: box._top; radiusY: box._top }
        PathLine { x: box.width; y: box.height - box._bottom }
        PathArc { x: box.width - box._bottom; y: box.height; radiusX: box._bottom; radiusY: box._bottom }
        PathLine { x: box._bottom; y: box.height }
        PathArc { x: 0; y: box.height - box._bottom; radiusX: box._bottom; radiusY: box._bottom }
        PathLine { x: 0; y: box._top }
        PathArc { x: box._top; y: 0; radiusX: box._top; radiusY: box._top }
    }
}
