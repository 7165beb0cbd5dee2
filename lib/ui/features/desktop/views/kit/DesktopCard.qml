import QtQuick
import Miqvera

// A rounded card: the card colour with a hairline border unless the page
// gives others, its content inset by the padding.
Item {
    id: root

    property real padding: 20
    property real leftPadding: padding
    property real topPadding: padding
    property real rightPadding: padding
    property real bottomPadding: padding
    property real radius: 18
    property color color: Theme.desktopPalette.card
    property color borderColor: Theme.desktopPalette.line
    property real borderWidth: 1
    default property alias content: container.data

    implicitWidth: container.childrenRect.width + leftPadding + rightPadding
    implicitHeight: container.childrenRect.height + topPadding + bottomPadding

    Rectangle {
        objectName: "cardSurface"
        anchors.fill: parent
        radius: root.radius
        color: root.color
        border.width: root.borderWidth
        border.color: root.borderColor
    }
    Item {
        id: container
        x: root.leftPadding
        y: root.topPadding
        width: root.width - root.leftPadding - root.rightPadding
        height: root.height - root.topPadding - root.bottomPadding
    }
}
