import QtQuick
import Miqvera

// A reader's bottom sheet: the card colour with rounded top corners, a drag
// handle and a title over the sheet's own column.
Item {
    id: root

    property string title
    default property alias content: body.data
    readonly property real contentWidth: width - 48

    implicitHeight: column.implicitHeight + 16 + PhoneSystem.safeBottom + 20

    Rectangle {
        anchors.fill: parent
        radius: 28
        color: Theme.colors.backgroundCard
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 28
        color: Theme.colors.backgroundCard
    }
    Column {
        id: column
        x: 24
        y: 12
        width: root.contentWidth
        spacing: 14
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: Qt.alpha(Theme.colors.textTertiary, 0.4)
        }
        AppText {
            objectName: "sheetTitle"
            text: root.title
            style: AppTypography.base(700, 18)
            color: Theme.colors.textPrimary
        }
        Column {
            id: body
            width: parent.width
            spacing: 12
        }
    }
}
