import QtQuick
import QtQuick.Shapes
import Miqvera

// The plain counter: a round button in the primary colour whose ring fills
// toward the target. It takes no taps itself; they fall to the counting area.
Item {
    id: root

    // Of the ring, 0 to 1.
    property real fraction: 0

    implicitWidth: 200
    implicitHeight: 200

    SoftShadow {
        anchors.fill: parent
        radius: width / 2
        color: Qt.alpha(Theme.colors.primary, 0.35)
        offsetY: 8
        blur: 24
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width * 0.35
                centerY: root.height * 0.3
                centerRadius: root.width * 0.75
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: Qt.lighter(Theme.colors.primary, 1.25) }
                GradientStop { position: 1; color: Theme.colors.primary }
            }
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2
                radiusY: root.height / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
    }
    Shape {
        id: ring
        objectName: "tasbihRing"
        anchors.centerIn: parent
        width: 180
        height: 180
        ShapePath {
            strokeColor: Qt.alpha(Theme.colors.onPrimary, 0.2)
            strokeWidth: 6
            fillColor: "transparent"
            PathAngleArc {
                centerX: 90
                centerY: 90
                radiusX: 87
                radiusY: 87
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            // A round cap would show a dot at an empty ring.
            strokeColor: root.fraction > 0 ? Qt.alpha(Theme.colors.onPrimary, 0.9) : "transparent"
            strokeWidth: 6
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 90
                centerY: 90
                radiusX: 87
                radiusY: 87
                startAngle: -90
                sweepAngle: 360 * Math.max(0, Math.min(1, root.fraction))
            }
        }
    }
    AppIcon {
        anchors.centerIn: parent
        name: "touch_app"
        size: 64
        color: Theme.colors.onPrimary
    }
}
