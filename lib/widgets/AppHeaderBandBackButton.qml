import QtQuick
import Miqvera

// The header band's back button: a back arrow in the band's ink (white on
// the app's dark bands) that goes back one page when there is a page to go
// back to.
Item {
    id: root
    objectName: "headerBackButton"

    property color ink: "white"

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: "Back"

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.ink
        opacity: tap.pressed ? 0.14 : 0
    }
    AppIcon {
        anchors.centerIn: parent
        name: "arrow_back"
        size: 20
        color: root.ink
    }
    TapHandler {
        id: tap
        onTapped: AppKit.goBack(root)
    }
}
