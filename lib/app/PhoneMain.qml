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

    PhonePlaceholderPage {
        anchors.fill: parent
    }

    SnackBarOverlay {}
    ToastOverlay {}
}
