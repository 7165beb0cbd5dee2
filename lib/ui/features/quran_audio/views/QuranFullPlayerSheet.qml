import QtQuick
import Miqvera

// The full player's bottom sheets: dark like the player, with a drag handle
// and a title over their rows; at most 65 % of the window high, scrolling
// beyond that.
Rectangle {
    id: sheet

    property string title
    default property alias rows: body.data

    implicitHeight: Math.min(header.height + body.implicitHeight + PhoneSystem.safeBottom + 16, Window.height * 0.65)
    color: "#1A1C1A"
    radius: 20

    // Square corners at the bottom edge.
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.radius
        color: parent.color
    }

    Column {
        id: header
        width: parent.width
        topPadding: 10
        bottomPadding: 8
        spacing: 14
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.3)
        }
        AppText {
            x: 20
            text: sheet.title
            style: AppTypography.base(700, 18)
            color: "white"
        }
    }

    Flickable {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: PhoneSystem.safeBottom + 16
        width: parent.width
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: body
            width: parent.width
        }
    }
}
