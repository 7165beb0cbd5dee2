import QtQuick
import Miqvera

// The actions on the ayah in focus, one plain row each in menu order; a tap
// closes the menu with the row's key.
QuranStudySheetFrame {
    id: root
    objectName: "quranAyahActionsSheet"

    // {key, label}
    property var rows: []

    implicitHeight: handleSpace + menu.height + PhoneSystem.safeBottom + 12

    Column {
        id: menu
        width: parent.width
        Repeater {
            model: root.rows
            Item {
                id: row
                required property var modelData
                objectName: "quranAyahAction_" + modelData.key
                width: menu.width
                height: 52
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                QuranText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    text: row.modelData.label
                    size: 15
                    weight: 500
                    color: Theme.colors.textPrimary
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: PhoneNavigator.closeModalOf(root, row.modelData.key)
                }
            }
        }
    }
}
