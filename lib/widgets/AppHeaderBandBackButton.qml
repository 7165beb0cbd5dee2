import QtQuick
import Miqvera

// The header band's back button: a white back arrow that goes back one page
// when there is a page to go back to.
Item {
    id: root
    objectName: "headerBackButton"

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: "Back"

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
        onTapped: AppKit.goBack(root)
    }
}
