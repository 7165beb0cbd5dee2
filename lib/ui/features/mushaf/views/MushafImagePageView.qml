import QtQuick
import Miqvera

// One printed mushaf page as its drawing (the landscape spread): pinch or
// ctrl+wheel to zoom, drag to pan while zoomed, double tap to reset.
Item {
    id: root
    property int page: 1
    property string highlightedVerseKey: ""
    // The reader's swipe flag, shared by its page views.
    property bool swipeEnabled: true
    signal interacted()

    MushafImagePage {
        id: drawing
        objectName: "mushafImagePage"
        anchors.fill: parent
        page: root.page
        highlightedVerseKey: root.highlightedVerseKey
        onSwipeEnabledChanged: root.swipeEnabled = drawing.swipeEnabled
        onInteracted: root.interacted()

        PinchHandler {
            target: null
            property real last: 1
            onActiveChanged: {
                last = 1
                if (active)
                    drawing.interactionStarted(2)
                else
                    drawing.interactionEnded()
            }
            onActiveScaleChanged: {
                drawing.zoomBy(activeScale / last, centroid.position)
                last = activeScale
            }
        }
        DragHandler {
            target: null
            enabled: drawing.zoomed
            property point last
            onActiveChanged: {
                last = centroid.position
                if (active)
                    drawing.interactionStarted(1)
                else
                    drawing.interactionEnded()
            }
            onCentroidChanged: {
                if (!active)
                    return
                drawing.panBy(Qt.point(centroid.position.x - last.x, centroid.position.y - last.y))
                last = centroid.position
            }
        }
        TapHandler {
            onTapped: drawing.interactionStarted(1), drawing.interactionEnded()
            onDoubleTapped: drawing.doubleTap()
        }
        WheelHandler {
            acceptedModifiers: Qt.ControlModifier
            target: null
            onWheel: (event) => drawing.wheel(event.angleDelta.y, true, Qt.point(event.x, event.y))
        }
    }
    Binding {
        target: drawing
        property: "swipeEnabled"
        value: root.swipeEnabled
    }

    // The spread stands on the theme's background, cream in the light
    // theme: white would vanish on it, so the theme's own text colours.
    AppSpinner {
        anchors.centerIn: parent
        visible: drawing.loading
        size: 24
        strokeWidth: 2
        color: Theme.colors.textSecondary
    }

    MushafPageMessage {
        anchors.centerIn: parent
        visible: !drawing.loading && !drawing.hasDrawing
        text: drawing.errorText
        color: Theme.colors.textSecondary
        buttonColor: Theme.colors.textPrimary
        onRetry: drawing.retry()
    }
}
