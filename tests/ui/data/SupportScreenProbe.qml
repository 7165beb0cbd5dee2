import QtQuick
import Miqvera

// The Support page on the page background, as the shell shows it.
Rectangle {
    color: Theme.desktopPalette.base

    SupportDevelopmentScreen {
        anchors.fill: parent
    }
}
