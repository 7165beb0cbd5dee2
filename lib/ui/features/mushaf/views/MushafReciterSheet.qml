import QtQuick
import Miqvera

// "Select Reciter": every reciter in the order received; a tap closes the
// sheet and, for another reciter, switches to it.
MushafSheetFrame {
    id: root
    objectName: "mushafReciterSheet"
    property MushafViewModel model

    title: "Select Reciter"
    titleSize: 18
    titleWeight: 700
    color: "#111111"
    handleColor: "grey"

    Repeater {
        model: root.model ? root.model.reciters : []
        Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "mushafReciterRow" + index
            width: root.width - 24
            height: 60
            radius: 12
            color: modelData.selected ? Qt.alpha("white", 0.06) : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name
            AppIcon {
                id: mic
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "mic"
                size: 22
                color: row.modelData.selected ? "white" : "grey"
            }
            Column {
                anchors.left: mic.right
                anchors.leftMargin: 12
                anchors.right: check.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                QuranText {
                    width: parent.width
                    text: row.modelData.name
                    size: 14
                    weight: row.modelData.selected ? 600 : 400
                    color: row.modelData.selected ? "white" : Qt.alpha("white", 0.7)
                }
                QuranText {
                    width: parent.width
                    text: row.modelData.style
                    size: 11
                    color: Qt.alpha("white", 0.38)
                }
            }
            AppIcon {
                id: check
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.selected
                name: "check_circle"
                size: 20
                color: "white"
            }
            TapHandler {
                onTapped: {
                    const model = root.model
                    PhoneNavigator.closeModalOf(root, undefined)
                    model.chooseReciter(row.index)
                }
            }
        }
    }
}
