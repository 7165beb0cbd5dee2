import QtQuick
import Miqvera

// Makes a drawn control pressable by pointer and keyboard alike. Placed
// over the control (it fills its parent), it is the control's button for
// Tab, Return, Enter, Space and assistive technologies, which read its
// Accessible name; the control draws itself from `hovered` and `pressed`.
DesktopPressableBase {
    id: root

    // The control's corner radius, for the focus ring.
    property real radius: 0
    readonly property alias hovered: hover.hovered
    readonly property alias pressed: tap.pressed

    anchors.fill: parent
    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.onPressAction: root.activate()

    HoverHandler {
        id: hover
        cursorShape: root.cursorShape
    }
    TapHandler {
        id: tap
        enabled: root.actionEnabled
        onTapped: root.activate()
    }
    DesktopFocusRing { controlRadius: root.radius }
}
