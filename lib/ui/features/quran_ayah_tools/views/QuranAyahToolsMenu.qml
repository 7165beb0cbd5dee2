import QtQuick
import Miqvera

// The ayah tools: five rows, each closing the menu with its action's name.
Rectangle {
    id: root
    objectName: "quranAyahToolsMenu"

    property bool bookmarked: false
    property bool hasNote: false

    implicitHeight: rowsColumn.y + rowsColumn.implicitHeight + PhoneSystem.safeBottom + 16
    radius: 28
    color: Theme.colors.backgroundCard

    QuranAyahToolsMenuModel {
        id: menu
        bookmarked: root.bookmarked
        hasNote: root.hasNote
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.radius
        color: parent.color
    }
    Rectangle {
        // The drag handle.
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 36
        height: 4
        radius: 2
        color: Qt.alpha(Theme.colors.textSecondary, 0.4)
    }
    Column {
        id: rowsColumn
        y: 26
        width: parent.width
        Repeater {
            model: menu
            Item {
                id: row
                required property string action
                required property string title
                required property string icon
                objectName: "quranAyahTool_" + action
                width: rowsColumn.width
                height: 56
                Accessible.role: Accessible.Button
                Accessible.name: title
                Accessible.onPressAction: PhoneNavigator.closeModalOf(root, row.action)
                Rectangle {
                    anchors.fill: parent
                    color: Theme.colors.textPrimary
                    opacity: tap.pressed ? 0.08 : 0
                }
                AppIcon {
                    id: glyph
                    x: 24
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.icon
                    size: 22
                    color: Theme.colors.primary
                }
                QuranText {
                    objectName: "quranAyahToolTitle"
                    anchors.left: glyph.right
                    anchors.leftMargin: 18
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.title
                    size: 15
                    color: Theme.colors.textPrimary
                }
                TapHandler {
                    id: tap
                    // Held from the press on, so that the page under the sheet never sees it.
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: PhoneNavigator.closeModalOf(root, row.action)
                }
            }
        }
    }
}
