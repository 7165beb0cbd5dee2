import QtQuick
import Miqvera

// A raised card: the card colour with rounded corners over a soft shadow,
// stronger in the dark. Its children sit inside the padding.
Item {
    id: card

    property real padding: 0
    default property alias content: body.data

    implicitHeight: body.childrenRect.height + 2 * padding

    BlurredShadow {
        x: -margin
        y: -margin
        width: parent.width + 2 * margin
        height: parent.height + 2 * margin
        margin: 24
        radius: 20
        blur: 16
        offsetY: 4
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.15 : 0.04)
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.colors.backgroundCard
    }
    Item {
        id: body
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        height: childrenRect.height
    }
}
