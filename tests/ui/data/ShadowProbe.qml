import QtQuick
import Miqvera

// A shadow that starts hidden, as a prayer card's does until its prayer is next.
Rectangle {
    width: 200
    height: 200
    color: "white"

    BlurredShadow {
        objectName: "shadow"
        anchors.fill: parent
        margin: 50
        radius: 10
        blur: 20
        color: "black"
        visible: false
    }
}
