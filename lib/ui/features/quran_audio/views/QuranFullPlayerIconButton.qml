import QtQuick
import Miqvera

// A white icon that can be tapped, on the full player's dark ground.
Item {
    id: root

    property string icon
    property real iconSize: 28
    property string label
    signal tapped()

    width: 48
    height: 48
    Accessible.role: Accessible.Button
    Accessible.name: label

    AppIcon {
        anchors.centerIn: parent
        name: root.icon
        size: root.iconSize
        color: "white"
    }
    TapHandler {
        onTapped: root.tapped()
    }
}
