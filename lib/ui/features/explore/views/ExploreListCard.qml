import QtQuick
import Miqvera

// A feature as a full-width card: the icon in its tinted square, the title
// over the subtitle, and a chevron, or the drag handle while reordering.
AppCard {
    id: root

    property var tile
    property bool reordering: false
    // Dragged by its handle: whether, and how far down from its place.
    readonly property bool dragging: drag.active
    readonly property real dragY: drag.translation.y

    signal tapped()

    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: tile.title

    AppListTile {
        width: parent.width
        title: root.tile.title
        subtitle: root.tile.subtitle
        // While reordering a tap does nothing; only the handle moves the card.
        onTap: root.tapped()
        leading: SettingIconBox { icon: root.tile.icon }
        trailing: Item {
            width: 28
            height: 28
            AppIcon {
                anchors.centerIn: parent
                visible: !root.reordering
                name: "chevron_right"
                size: 22
                color: Theme.colors.textTertiary
            }
            AppIcon {
                id: handleIcon
                objectName: "dragHandle_" + root.tile.id
                anchors.centerIn: parent
                visible: root.reordering
                name: "drag_indicator"
                size: 24
                color: Theme.colors.textSecondary
                DragHandler {
                    id: drag
                    target: null
                    enabled: root.reordering
                    xAxis.enabled: false
                }
            }
        }
    }
}
