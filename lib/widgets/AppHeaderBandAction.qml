import QtQuick
import Miqvera

// A round action of the header band: the icon on a faint white disc, in the
// band's ink (white on the app's dark bands).
Item {
    id: root

    property string icon
    property color ink: "white"

    signal pressed()

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, tap.pressed ? 0.24 : 0.14)
    }
    AppIcon {
        anchors.centerIn: parent
        name: root.icon
        size: 20
        color: root.ink
    }
    TapHandler {
        id: tap
        onTapped: root.pressed()
    }
}
