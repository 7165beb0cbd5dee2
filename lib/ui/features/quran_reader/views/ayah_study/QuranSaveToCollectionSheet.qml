import QtQuick
import Miqvera

// "Save to Collection": the bookmark categories in the order received, each
// with its icon; a tap closes the chooser with the category's id.
Item {
    id: root
    objectName: "quranSaveToCollectionSheet"

    // {id, name, glyph}
    property var rows: []

    implicitHeight: card.height + 12 + PhoneSystem.safeBottom

    Rectangle {
        id: card
        objectName: "quranSaveToCollectionCard"
        x: 12
        width: parent.width - 24
        height: column.height + 40
        radius: 24
        color: Theme.dark ? "#1A1A1A" : "white"

        Column {
            id: column
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 4

            QuranText {
                width: parent.width
                height: 40
                verticalAlignment: Text.AlignVCenter
                text: "Save to Collection"
                size: 16
                weight: 700
                color: Theme.dark ? "white" : Qt.rgba(0, 0, 0, 0.87)
            }
            Repeater {
                model: root.rows
                Item {
                    id: row
                    required property var modelData
                    objectName: "quranCollection_" + modelData.id
                    width: column.width
                    height: 52
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name
                    AppIcon {
                        id: glyph
                        objectName: "quranCollectionIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.glyph
                        size: 22
                        color: Theme.colors.primary
                    }
                    QuranText {
                        anchors.left: glyph.right
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        size: 14
                        weight: 400
                        color: Theme.dark ? "white" : Qt.rgba(0, 0, 0, 0.87)
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: PhoneNavigator.closeModalOf(root, row.modelData.id)
                    }
                }
            }
        }
    }
}
