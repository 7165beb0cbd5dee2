import QtQuick
import Miqvera

// One placeholder box of a LoadingShimmer; the highlight band lies where the
// shimmer's sweep is, so it crosses neighbouring boxes as one.
Rectangle {
    id: root

    required property LoadingShimmer shimmer

    readonly property real _band: shimmer.width * 0.45
    // Where the shimmer's band starts, in this box's coordinates.
    readonly property real _bandX: shimmer.phase * (shimmer.width + _band) - _band - mapToItem(shimmer, 0, 0).x

    color: shimmer.baseColor
    radius: 16
    clip: true

    Rectangle {
        x: root._bandX
        width: root._band
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.alpha(root.shimmer.highlightColor, 0) }
            GradientStop { position: 0.5; color: root.shimmer.highlightColor }
            GradientStop { position: 1; color: Qt.alpha(root.shimmer.highlightColor, 0) }
        }
    }
}
