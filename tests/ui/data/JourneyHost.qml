// A phone journey stack that starts at the city screen over the test's model.
import QtQuick
import Miqvera

Item {
    id: host
    required property QtObject cityModel
    property alias stack: stack

    PageTransitionStack {
        id: stack
        objectName: "journeyStack"
        anchors.fill: parent
    }
    Component {
        id: cityPage
        CitySelectionScreen {}
    }
    Component.onCompleted: stack.pushPage(cityPage, { model: host.cityModel }, PageTransitions.JourneyStep)
}
