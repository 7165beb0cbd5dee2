import QtQuick
import QtQuick.Controls
import Miqvera

// A "more" button whose popup lists the given items; choosing one closes it
// and names the item.
Item {
    id: root

    property var items: []
    signal chosen(string item)

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: "More"

    AppIcon {
        anchors.centerIn: parent
        name: "more_vert"
        size: 22
        color: Theme.colors.textSecondary
    }
    // Both taps are held from the press on, so that the member row under
    // the button, or a card under the open menu, never takes them as well.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: menu.open()
    }

    Popup {
        id: menu
        objectName: root.objectName + "Popup"
        // Escape and Back reach a popup only while it holds the focus.
        focus: true
        y: root.height
        x: root.width - width
        padding: 6
        background: Rectangle {
            radius: 12
            color: Theme.colors.backgroundCard
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.08)
        }
        contentItem: Column {
            Repeater {
                model: root.items
                Item {
                    required property string modelData
                    required property int index
                    objectName: root.objectName + "Item" + index
                    width: 190
                    height: 44
                    AppText {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        style: AppTypography.bodyMedium
                        color: Theme.colors.textPrimary
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: {
                            menu.close()
                            root.chosen(modelData)
                        }
                    }
                }
            }
        }
    }
}
