import QtQuick
import Miqvera

// "Reading mode": one tile per read mode, the current one in gold; a tap
// closes the sheet and applies the mode.
MushafSheetFrame {
    id: root
    objectName: "mushafReadModeSheet"
    property MushafViewModel model

    title: "Reading mode"

    Repeater {
        model: root.model ? root.model.readModes : []
        Rectangle {
            id: tile
            required property var modelData
            objectName: "mushafReadMode" + modelData.mode
            width: root.width - 24
            height: 64
            radius: 14
            color: modelData.selected ? Qt.alpha("#E3C666", 0.12) : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            AppIcon {
                id: glyph
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                name: ({ "view-day": "view_day", "swap-vertical": "swap_vert",
                         "swap-horizontal": "swap_horiz" })[tile.modelData.icon]
                size: 22
                color: tile.modelData.selected ? "#E3C666" : Qt.alpha("white", 0.7)
            }
            Column {
                anchors.left: glyph.right
                anchors.leftMargin: 14
                anchors.right: check.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                QuranText {
                    width: parent.width
                    text: tile.modelData.title
                    size: 14
                    weight: 600
                    color: "white"
                }
                QuranText {
                    width: parent.width
                    text: tile.modelData.subtitle
                    size: 11.5
                    color: Qt.alpha("white", 0.54)
                }
            }
            AppIcon {
                id: check
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.modelData.selected
                name: "check"
                size: 20
                color: "#E3C666"
            }
            TapHandler {
                onTapped: {
                    const model = root.model
                    PhoneNavigator.closeModalOf(root, undefined)
                    model.setReadMode(tile.modelData.mode)
                }
            }
        }
    }
}
