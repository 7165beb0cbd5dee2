import QtQuick
import Miqvera

// The back arrow of a phone place page's header band; the page decides what
// leaving means.
Item {
    id: root

    property string label
    signal pressed()

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.pressed()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "white"
        opacity: tap.pressed ? 0.14 : 0
    }
    AppIcon {
        anchors.centerIn: parent
        name: "arrow_back"
        size: 20
        color: "white"
    }
    TapHandler {
        id: tap
        onTapped: root.pressed()
    }
}
