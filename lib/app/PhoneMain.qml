import QtQuick
import Miqvera

Window {
    objectName: "phoneWindow"
    width: 390
    height: 844
    visible: true
    title: "Miqvera"
    color: "#0E2A2B"

    // The first page is up (a screenshot waits for it), and how long its
    // own entrance takes (the sign-in page fades in over 1.5 s), which a
    // screenshot waits out too.
    readonly property bool settled: root.settled
    readonly property int entranceMs: 1600

    PhoneRootModel {
        id: root
    }

    PhoneNavigatorView {
        anchors.fill: parent
        focus: true
        onAttached: root.start()
    }

    SnackBarOverlay {}
    ToastOverlay {}
}
