// The phone navigator opened at the city screen over the test's model.
import QtQuick
import Miqvera

Item {
    id: host
    required property QtObject cityModel

    PhoneNavigatorView {
        anchors.fill: parent
        focus: true
        onAttached: PhoneNavigator.open("CitySelectionScreen", { model: host.cityModel }, PageTransitions.JourneyStep)
    }
}
