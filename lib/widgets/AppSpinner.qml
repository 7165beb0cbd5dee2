import QtQuick
import QtQuick.Shapes
import Miqvera

// The circular progress indicator: an arc that grows and shrinks while it turns.
// It moves only while shown: a running animation makes the window draw every
// frame, and most spinners (one in every button) stay hidden.
Item {
    id: root

    property color color: Theme.colors.primary
    property real strokeWidth: 4
    property real size: 36
    property real sweep: 30

    implicitWidth: size
    implicitHeight: size

    Shape {
        id: shape
        anchors.fill: parent
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1333
            loops: Animation.Infinite
            running: root.visible
        }
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: (root.width - root.strokeWidth) / 2
                radiusY: (root.height - root.strokeWidth) / 2
                startAngle: -90
                sweepAngle: root.sweep
            }
        }
    }

    SequentialAnimation on sweep {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 30; to: 270; duration: 666; easing.type: Easing.InOutCubic }
        NumberAnimation { from: 270; to: 30; duration: 666; easing.type: Easing.InOutCubic }
    }
}
