import QtQuick
import Miqvera

// The reciters on offer in list order, the one in use marked; a tap closes
// the sheet with the reciter's id.
QuranReaderSheet {
    id: root
    objectName: "quranReaderReciterSheet"

    property var reciters: []

    title: "Choose reciter"

    Repeater {
        model: root.reciters
        Item {
            id: row
            required property var modelData
            objectName: "quranReciterRow_" + modelData.id
            width: root.width - 40
            height: 56
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name
            Accessible.checked: modelData.current
            AppIcon {
                id: mic
                anchors.verticalCenter: parent.verticalCenter
                name: "mic"
                size: 22
                color: row.modelData.current ? Theme.colors.primary : Theme.colors.textSecondary
            }
            QuranText {
                anchors.left: mic.right
                anchors.leftMargin: 14
                anchors.right: check.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.name
                size: 15
                weight: row.modelData.current ? 600 : 500
                color: row.modelData.current ? Theme.colors.primary : Theme.colors.textPrimary
            }
            AppIcon {
                id: check
                objectName: "quranReciterSelected"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.current
                name: "check_circle"
                size: 22
                color: Theme.colors.primary
            }
            TapHandler {
                // Held from the press on, so that the page under the sheet never sees it.
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: PhoneNavigator.closeModalOf(root, row.modelData.id)
            }
        }
    }
}
