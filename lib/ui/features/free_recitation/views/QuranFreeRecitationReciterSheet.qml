import QtQuick
import Miqvera

// "Select reciter": every reciter on offer under the three headings of how
// its audio follows the text, each heading shown even when empty. Any
// reciter can be chosen; a tap closes the sheet and switches to it.
QuranReaderSheet {
    id: root
    objectName: "freeRecitationReciterSheet"

    property FreeRecitationModel model

    title: "Select reciter"
    implicitHeight: Window.height * 0.72

    Repeater {
        model: root.model ? root.model.reciterSections : []
        Column {
            id: section
            required property var modelData
            width: root.width - 40
            topPadding: 8

            QuranText {
                objectName: "freeRecitationReciterHeading"
                width: section.width
                text: section.modelData.heading
                size: 12
                weight: 600
                color: Theme.colors.textSecondary
            }
            Repeater {
                model: section.modelData.reciters
                Rectangle {
                    id: tile
                    required property var modelData
                    objectName: "freeRecitationReciter_" + modelData.id
                    width: section.width
                    height: 60
                    radius: 14
                    color: modelData.selected ? Qt.alpha(Theme.colors.primary, 0.10) : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name
                    Accessible.checked: modelData.selected

                    Column {
                        x: 12
                        width: tile.width - 24 - 30
                        anchors.verticalCenter: parent.verticalCenter
                        QuranText {
                            width: parent.width
                            text: tile.modelData.name
                            size: 15
                            weight: tile.modelData.selected ? 600 : 500
                            color: tile.modelData.selected ? Theme.colors.primary : Theme.colors.textPrimary
                            maximumLineCount: 1
                        }
                        QuranText {
                            width: parent.width
                            visible: text.length > 0
                            text: tile.modelData.style
                            size: 12
                            weight: 400
                            color: Theme.colors.textSecondary
                            maximumLineCount: 1
                        }
                    }
                    AppIcon {
                        objectName: "freeRecitationReciterSelected"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        visible: tile.modelData.selected
                        name: "check_circle"
                        size: 22
                        color: Theme.colors.primary
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: {
                            const model = root.model
                            const id = tile.modelData.id
                            PhoneNavigator.closeModalOf(root)
                            model.chooseReciter(id)
                        }
                    }
                }
            }
        }
    }
}
