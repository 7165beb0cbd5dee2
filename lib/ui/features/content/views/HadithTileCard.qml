import QtQuick
import Miqvera

// A rounded card of tiles one under another; each tile draws its own
// hairline above it, from where its text starts.
Rectangle {
    id: root

    default property alias tiles: column.data

    height: column.height
    radius: 20
    color: Theme.colors.backgroundCard
    border.width: Theme.dark ? 0 : 1
    border.color: Qt.alpha(Theme.colors.textTertiary, 0.12)

    Column {
        id: column
        width: parent.width
    }
}
