import QtQuick
import Miqvera

// A rounded dashboard panel in the card colour; its children stack.
Rectangle {
    id: root

    default property alias content: column.data
    property real padding: 18

    width: parent ? parent.width : 0
    height: column.height + 2 * padding
    radius: 22
    color: Theme.colors.backgroundCard

    Column {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 14
    }
}
