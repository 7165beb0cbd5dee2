import QtQuick
import Miqvera

// Pull-to-refresh over a Flickable: pulling the content down past the
// threshold and letting go asks for a refresh; the indicator stays until the
// owner says the refresh has ended (refreshing back to false).
Item {
    id: root

    property Flickable flickable
    property real threshold: 80
    property bool refreshing: false
    property color color: Theme.colors.primary
    property real strokeWidth: 2.5
    property real topInset: 0

    signal refresh()

    readonly property real pull: flickable ? Math.max(0, flickable.originY - flickable.contentY) : 0
    property bool armed: false

    width: 40
    height: 40
    x: flickable ? (flickable.width - width) / 2 : 0
    y: topInset + (refreshing ? 12 : Math.min(pull, threshold) - height)
    visible: refreshing || pull > 4

    Connections {
        target: root.flickable
        function onContentYChanged() {
            if (root.flickable.dragging && root.pull > root.threshold)
                root.armed = true
        }
        function onDraggingChanged() {
            if (root.flickable.dragging)
                return
            if (root.armed && !root.refreshing)
                root.refresh()
            root.armed = false
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.colors.backgroundCard
        border.color: Qt.rgba(0, 0, 0, 0.08)
    }
    // Read and made the first time the indicator shows: most screens are
    // never pulled, and the spinner brings the shapes module with it.
    Loader {
        anchors.centerIn: parent
        active: root.visible || item !== null
        source: "AppSpinner.qml"
        onLoaded: {
            item.objectName = "pullToRefreshIndicator"
            item.size = 24
            item.strokeWidth = Qt.binding(() => root.strokeWidth)
            item.color = Qt.binding(() => root.color)
            item.visible = Qt.binding(() => root.visible)
        }
    }
}
