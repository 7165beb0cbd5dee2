import QtQuick
import Miqvera

// An icon on a faint square of the primary colour.
Rectangle {
    property string icon
    property real iconSize: 18

    width: 36
    height: 36
    radius: 10
    color: Qt.alpha(Theme.colors.primary, 16 / 255)

    AppIcon {
        anchors.centerIn: parent
        name: parent.icon
        size: parent.iconSize
        color: Theme.colors.primary
    }
}
