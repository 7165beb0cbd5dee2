// A page that counts how often it shows again and is tapped, and has a model of its own.
import QtQuick
import Miqvera

Rectangle {
    id: page
    objectName: "navTestPage"

    property string label
    property int shownAgain: 0
    property int taps: 0
    property QtObject model: QtObject {
        objectName: "navTestModel"
    }

    color: "white"

    TapHandler { onTapped: page.taps++ }
    PhoneRouteAware {
        objectName: "navTestAware"
        onShownAgain: page.shownAgain++
    }
    Text {
        anchors.centerIn: parent
        text: page.label
    }
}
