import QtQuick
import Miqvera

// One place of the list: the name, the region after three spaces, a caret.
Item {
    id: root

    property string label
    property string secondary
    property string accessibleName
    // The list's keyboard focus is on this row.
    property bool keyboardFocus: false
    signal tapped()

    height: 44
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: root.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: hover.hovered ? Theme.desktopPalette.fill : "transparent"
        Behavior on color { ColorAnimation { duration: 100 } }
    }
    AppText {
        id: labelText
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width - 14 - 40)
        elide: Text.ElideRight
        text: root.label
        style: DesktopType.sans(14, 500)
        color: Theme.desktopPalette.text
    }
    AppText {
        objectName: "placeRowSecondary"
        visible: root.secondary.length > 0
        anchors.left: labelText.right
        anchors.leftMargin: 0
        anchors.baseline: labelText.baseline
        width: Math.max(0, parent.width - labelText.x - labelText.width - 40)
        elide: Text.ElideRight
        text: "   " + root.secondary
        style: DesktopType.sans(12)
        color: Theme.desktopPalette.text3
    }
    GlyphIcon {
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: "caret-right"
        size: 14
        color: hover.hovered ? Theme.desktopPalette.highlight : Theme.desktopPalette.text3
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.tapped() }
    // Inside the edge: the list clips its rows.
    DesktopFocusRing {
        shown: root.keyboardFocus
        offset: 0
        controlRadius: 10
    }
}
