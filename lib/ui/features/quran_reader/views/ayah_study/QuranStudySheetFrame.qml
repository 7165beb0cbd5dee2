import QtQuick
import Miqvera

// The frame of word study's and the ayah actions' bottom sheets: rounded
// top corners, a drag handle, and the sheet's own content below it.
Rectangle {
    id: frame

    // The card's fill; the theme's card colour unless a sheet names its own.
    property color fill: Theme.colors.backgroundCard
    default property alias body: content.data
    readonly property real handleSpace: 26

    radius: 28
    color: fill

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
        id: content
        y: frame.handleSpace
        x: 20
        width: parent.width - 40
        height: parent.height - frame.handleSpace - PhoneSystem.safeBottom - 12
    }
}
