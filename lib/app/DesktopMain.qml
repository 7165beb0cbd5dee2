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
    color: "#0E2A2B"

    DesktopPlaceholderPage {
        anchors.fill: parent
    }

    SnackBarOverlay {}
    ToastOverlay {}
}
