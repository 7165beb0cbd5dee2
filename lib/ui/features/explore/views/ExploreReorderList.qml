import QtQuick
import Miqvera

// The features as one flat list of cards, each dragged by its handle; the
// others make room while it moves. On release it reports the move with the
// drop index counting the moved card still in its place.
Item {
    id: root

    property var tiles: []
    property int dragFrom: -1
    property int dragTo: -1
    property real dragHeight: 0
    readonly property real spacing: 10

    signal moved(int from, int drop)

    implicitHeight: column.height
    height: column.height

    function begin(index, cardHeight) {
        dragHeight = cardHeight
        dragTo = index
        dragFrom = index
    }
    // Where the dragged card would land: past every other card whose
    // middle is above its own.
    function track(center) {
        let to = 0
        for (let i = 0; i < repeater.count; ++i) {
            const slot = repeater.itemAt(i)
            if (i !== dragFrom && slot && slot.y + slot.height / 2 < center)
                ++to
        }
        dragTo = to
    }
    function end() {
        const from = dragFrom
        const to = dragTo
        dragFrom = -1
        dragTo = -1
        if (from >= 0)
            moved(from, to > from ? to + 1 : to)
    }

    Column {
        id: column
        width: root.width
        spacing: root.spacing

        Repeater {
            id: repeater
            model: root.tiles
            Item {
                id: slot
                required property var modelData
                required property int index
                readonly property real room: root.dragHeight + root.spacing
                readonly property real shift: root.dragFrom < 0 || index === root.dragFrom ? 0
                    : root.dragFrom < index && index <= root.dragTo ? -room
                    : root.dragTo <= index && index < root.dragFrom ? room : 0

                width: column.width
                height: card.height
                z: card.dragging ? 2 : 0

                // The lifted card's shadow grows as it rises.
                property real lift: card.dragging ? 1 : 0
                Behavior on lift { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

                SoftShadow {
                    objectName: "liftShadow"
                    x: card.x
                    y: card.y
                    width: card.width
                    height: card.height
                    visible: slot.lift > 0
                    radius: 16
                    color: Qt.rgba(0, 0, 0, 0.2 * slot.lift)
                    offsetY: 6 * slot.lift
                    blur: 16 * slot.lift
                }
                ExploreListCard {
                    id: card
                    objectName: "reorderTile_" + slot.modelData.id
                    width: slot.width
                    tile: slot.modelData
                    reordering: true
                    y: dragging ? dragY : slot.shift
                    Behavior on y {
                        enabled: !card.dragging
                        NumberAnimation { duration: 150 }
                    }
                    onDraggingChanged: {
                        if (dragging)
                            root.begin(slot.index, height)
                        else
                            root.end()
                    }
                    onDragYChanged: {
                        if (dragging)
                            root.track(slot.y + height / 2 + dragY)
                    }
                }
            }
        }
    }
}
