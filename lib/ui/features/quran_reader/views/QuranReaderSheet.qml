import QtQuick
import Miqvera

// The reader's bottom sheets: the theme's card colour, rounded top corners,
// a drag handle and a title over the sheet's own rows, which scroll when
// they would make the sheet taller than 85 % of the window.
Rectangle {
    id: sheet

    property string title
    default property alias rows: body.data

    implicitHeight: Math.min(header.y + header.height + 8 + body.implicitHeight + PhoneSystem.safeBottom + 20,
                             Window.height * 0.85)
    radius: 28
    color: Theme.colors.backgroundCard

    // Square corners at the bottom edge.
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
    Item {
        id: header
        y: 26
        x: 20
        width: parent.width - 40
        height: 40
        QuranText {
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            text: sheet.title
            size: 18
            weight: 700
            color: Theme.colors.textPrimary
        }
    }
    Flickable {
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: PhoneSystem.safeBottom + 20
        x: 20
        width: parent.width - 40
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: body
            width: parent.width
            spacing: 4
        }
    }
}
