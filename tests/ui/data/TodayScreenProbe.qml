import QtQuick
import Miqvera

// The Today page on the page background, as the shell shows it.
Rectangle {
    property alias viewModel: screen.viewModel

    color: Theme.desktopPalette.base

    TodayScreen {
        id: screen
        anchors.fill: parent
    }
}
