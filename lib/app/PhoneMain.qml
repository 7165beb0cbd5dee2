import QtQuick
import QtQuick.Window
import Miqvera

Window {
    objectName: "phoneWindow"
    width: 390
    height: 844
    visible: true
    title: "Miqvera"
    color: "#0E2A2B"

    // The first page is up (a screenshot waits for it).
    readonly property bool settled: root.settled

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
