import QtQuick
import Miqvera

// The first run: choose a city, then open the application.
Rectangle {
    id: root
    objectName: "onboarding"
    signal done()
    color: Theme.desktopPalette.base
}
