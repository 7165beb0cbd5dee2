import QtQuick
import Miqvera

// The calendar section on the page background, as the shell shows it.
Rectangle {
    color: Theme.desktopPalette.base

    DesktopCalendarScreen {
        objectName: "calendarScreen"
        anchors.fill: parent
    }
}
