import QtQuick
import Miqvera

// A rounded card: the card colour with a hairline border unless the page
// gives others, its content inset by the padding. `shadows` is a list of
// { color, offsetY, blur }.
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
    property var shadows: []
    default property alias content: container.data

    implicitWidth: container.childrenRect.width + leftPadding + rightPadding
    implicitHeight: container.childrenRect.height + topPadding + bottomPadding

    Repeater {
        model: root.shadows
        SoftShadow {
            required property var modelData
            anchors.fill: parent
            radius: root.radius
            color: modelData.color
            offsetY: modelData.offsetY || 0
            blur: modelData.blur || 0
        }
    }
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
