import QtQuick
import Miqvera

// A loading placeholder: lay ShimmerBox items out inside it and a highlight
// sweeps across them from left to right, again and again. The sweep is a
// plain gradient moved by an animation, so an offscreen frame shows it too.
Item {
    id: root

    property color baseColor: Theme.dark ? "#2B2D31" : "#E3E4E8"
    property color highlightColor: Theme.dark ? "#3E4046" : "#F4F5F7"
    // 0 to 1 across the placeholder and a band's width beyond each side.
    property real phase: 0.3

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 1400
        loops: Animation.Infinite
        running: root.visible
    }
}
