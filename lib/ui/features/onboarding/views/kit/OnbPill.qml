import QtQuick
import Miqvera

// A pill over the sky whose fill darkens while pressed, in 200 ms.
Rectangle {
    id: root

    property color fill: "white"
    property color pressedFill: Qt.darker(fill, 1.12)
    readonly property alias pressed: tap.pressed
    signal clicked()

    radius: height / 2
    color: tap.pressed ? pressedFill : fill
    Accessible.role: Accessible.Button
    Behavior on color { ColorAnimation { duration: 200 } }

    TapHandler {
        id: tap
        enabled: root.enabled
        onTapped: root.clicked()
    }
}
