import QtQuick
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

    // Sized from the window's own size, which is known before the window is
    // shown, rather than from its content item, which gets it only then: the
    // first page is laid out once, at its size.
    DesktopRoot {
        id: desktopRoot
        width: window.width
        height: window.height
    }

    SnackBarOverlay { fontFamily: AppFonts.inter }
    ToastOverlay {}
}
