import QtQuick
import Miqvera

// The reciters the opener offers, grouped by how their audio follows the
// text; only an available reciter can be chosen.
QuranFullPlayerSheet {
    id: root
    objectName: "quranFullPlayerReciterSheet"

    property QuranFullPlayerModel model

    title: "Select Reciter"

    Repeater {
        model: root.model ? root.model.reciterSections : []
        Column {
            id: section
            required property var modelData
            width: root.width
            topPadding: 8
            AppText {
                objectName: "sectionHeading"
                x: 20
                text: section.modelData.heading
                style: AppTypography.base(600, 13)
                color: "#B0E8D3"
            }
            AppText {
                x: 20
                width: parent.width - 40
                text: section.modelData.subtitle
                style: AppTypography.base(400, 12)
                color: Qt.rgba(1, 1, 1, 0.5)
                wrapMode: Text.Wrap
            }
            Repeater {
                model: section.modelData.reciters
                Item {
                    id: tile
                    required property var modelData
                    readonly property bool current: modelData.current
                    readonly property color titleColor: !modelData.available ? Qt.rgba(1, 1, 1, 0.3)
                                                        : current ? "#B0E8D3" : "white"
                    objectName: "reciterTile_" + modelData.id
                    enabled: modelData.available
                    width: section.width
                    height: 60
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name

                    AppIcon {
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        name: "mic"
                        size: 22
                        color: tile.current ? "#B0E8D3" : Qt.rgba(1, 1, 1, 0.6)
                    }
                    Column {
                        x: 58
                        width: parent.width - 58 - 52
                        anchors.verticalCenter: parent.verticalCenter
                        AppText {
                            width: parent.width
                            text: tile.modelData.name
                            style: AppTypography.base(tile.current ? 700 : 500, 15)
                            color: tile.titleColor
                            elide: Text.ElideRight
                        }
                        AppText {
                            objectName: "reciterSubtitle"
                            width: parent.width
                            text: tile.modelData.subtitle
                            style: AppTypography.base(400, 12)
                            color: Qt.rgba(1, 1, 1, 0.5)
                            elide: Text.ElideRight
                        }
                    }
                    AppIcon {
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        visible: tile.current
                        name: "check_circle"
                        size: 22
                        color: "#B0E8D3"
                    }
                    TapHandler {
                        onTapped: {
                            PhoneNavigator.closeModalOf(root)
                            root.model.chooseReciter(tile.modelData.id)
                        }
                    }
                }
            }
        }
    }
}
