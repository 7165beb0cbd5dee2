import QtQuick
import QtQuick.Window
import Miqvera

Window {
    id: window
    objectName: "desktopWindow"
    width: 1100
    height: 760
    minimumWidth: 940
    minimumHeight: 700
    visible: true
    title: "Miqvera"
    color: Theme.desktopPalette.base

    // The root's choice between onboarding and the shell is on screen.
    readonly property bool settled: desktopRoot.settled

    DesktopApp {}

    DesktopRoot {
        id: desktopRoot
        anchors.fill: parent
    }

    SnackBarOverlay { fontFamily: AppFonts.inter }
    ToastOverlay {}
}
