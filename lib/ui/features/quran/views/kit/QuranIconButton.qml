import QtQuick
import QtQuick.Controls
import Miqvera

// A square icon button with rounded corners. Without an action it is faded
// and taps do nothing, yet its tooltip still shows.
Item {
    id: root

    property string icon
    property string tooltip
    // A function, or null for none.
    property var action: null
    property color iconColor: Theme.colors.textSecondary
    property color background: "transparent"
    property real boxSize: 44
    property bool selected: false
    readonly property bool hasAction: typeof action === "function"
    readonly property bool tooltipShown: (hover.hovered || tap.held) && tooltip.length > 0

    width: boxSize
    height: boxSize
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.checked: selected
    Accessible.onPressAction: root.press()

    function press() {
        if (hasAction)
            action()
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.background
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    Rectangle {
        // The touch ripple, kept inside the rounded square.
        anchors.fill: parent
        radius: 12
        color: Theme.colors.textPrimary
        opacity: tap.pressed && root.hasAction ? 0.10 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    QuranIcon {
        objectName: "quranIconButtonIcon"
        anchors.centerIn: parent
        name: root.icon
        size: 20
        color: root.iconColor
        opacity: QuranKit.iconButtonOpacity(root.hasAction)
    }
    HoverHandler { id: hover; cursorShape: root.hasAction ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler {
        id: tap
        // Held from the press on: a button on a sheet must not also press
        // whatever lies under it on the page below.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.press()
        // A long press shows the tooltip on touch, where nothing hovers.
        property bool held: false
        onLongPressed: held = true
        onPressedChanged: if (!pressed) held = false
    }
    ToolTip.visible: tooltipShown
    ToolTip.text: root.tooltip
    ToolTip.delay: 500
}
