import QtQuick
import Miqvera

// The painted sky of a prayer window with content laid over it. The sky is
// painted once per change of scene, size, reserved width or orb position.
Item {
    id: root

    property skyScene scene: SkyScenes.sceneFor("Isha")
    // Width at the right that a high sun keeps clear (text sits there).
    property real reservedWidth: 0
    // An explicit orb position (x, y from -1 to 1), or null.
    property var orbAlignment: null
    // Rectangles of text laid over the sky (in this item's coordinates),
    // which the sun or moon keeps off.
    property var keepClear: []
    readonly property rect orbRect: skyCanvas.orbRect
    default property alias content: overlay.data
    // The painted sky, for panels that frost a crop of it.
    readonly property alias canvas: skyCanvas

    LivingSkyCanvas {
        id: skyCanvas
        objectName: "livingSkyCanvas"
        anchors.fill: parent
        scene: root.scene
        reservedWidth: root.reservedWidth
        orbAlignment: root.orbAlignment
        keepClear: root.keepClear
        radius: 28
    }
    Item {
        id: overlay
        anchors.fill: parent
    }
}
