import QtQuick
import Miqvera

// "Save to…": one row per bookmark category; a tap saves the du'a there and
// the reader closes the sheet once the save is done.
ReaderSheetFrame {
    id: root
    objectName: "readerSaveToSheet"

    property ReaderModel model
    property int index
    // Read once, when the sheet opens.
    readonly property var rows: model ? model.pickerRows() : []

    title: "Save to…"

    Flickable {
        width: parent.width
        height: Math.min(contentHeight, 360)
        contentHeight: rowColumn.height
        clip: true
        interactive: contentHeight > height
        Column {
            id: rowColumn
            width: parent.width
            spacing: 4
            Repeater {
                model: root.rows
                Item {
                    required property var modelData
                    objectName: "saveToRow_" + modelData.id
                    width: rowColumn.width
                    height: 56
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Theme.colors.primary
                        opacity: rowTap.pressed ? 0.08 : 0
                    }
                    Rectangle {
                        id: tile
                        anchors.verticalCenter: parent.verticalCenter
                        x: 4
                        width: 38
                        height: 38
                        radius: 10
                        color: Qt.alpha(Theme.colors.primary, 0.1)
                        AppIcon {
                            anchors.centerIn: parent
                            name: modelData.glyph
                            size: 22
                            color: Theme.colors.primary
                        }
                    }
                    AppText {
                        anchors.left: tile.right
                        anchors.leftMargin: 14
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: modelData.name
                        style: AppTypography.base(500, 15)
                        color: Theme.colors.textPrimary
                    }
                    TapHandler {
                        id: rowTap
                        onTapped: root.model.saveTo(root.index, modelData.id, root)
                    }
                }
            }
        }
    }
}
