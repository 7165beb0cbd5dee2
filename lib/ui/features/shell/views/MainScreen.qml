import QtQuick
import Miqvera

// The phone edition's main screen: the home body on the theme's background;
// every other screen is pushed over it.
Item {
    id: screen
    objectName: "mainScreen"

    property MainScreenModel model: MainScreenModel {
        view: screen
    }
    // The model's count of returns to the foreground, for the automation.
    readonly property int returns: model.returns

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    PhoneRouteComponent {
        objectName: "homeBody"
        anchors.fill: parent
        routeName: "HomeScreenV2"
    }

    Component.onCompleted: model.start()
}
