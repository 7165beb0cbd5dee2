import QtQuick

// How far the user is: a dot per step, the current one wide.
Row {
    id: root

    property int step: 1
    property int count: 5
    property real dotHeight: 7
    property real wideWidth: 22
    property real narrowWidth: 7
    // Earlier steps are lit too, as on the step frame; the intro lights only its page.
    property bool lightsEarlier: true
    property int duration: 300
    // A bezier spline for the changes; linear when empty.
    property var bezier: []

    spacing: 5

    Repeater {
        model: root.count
        Rectangle {
            required property int index
            readonly property int number: index + 1
            readonly property bool current: number === root.step
            objectName: "stepDot" + number
            width: current ? root.wideWidth : root.narrowWidth
            height: root.dotHeight
            radius: 4
            color: (root.lightsEarlier ? number <= root.step : current) ? "white" : Qt.rgba(1, 1, 1, 0.30)
            Behavior on width {
                NumberAnimation {
                    duration: root.duration
                    easing.type: root.bezier.length ? Easing.BezierSpline : Easing.Linear
                    easing.bezierCurve: root.bezier
                }
            }
            Behavior on color {
                ColorAnimation {
                    duration: root.duration
                    easing.type: root.bezier.length ? Easing.BezierSpline : Easing.Linear
                    easing.bezierCurve: root.bezier
                }
            }
        }
    }
}
