import QtQuick
import QtQuick.Window

// Shown instead of the application when start-up could not open the saved
// data or set up its services: a visible reason rather than a blank window.
Window {
    objectName: "startupErrorWindow"
    required property string reason

    width: 720
    height: 420
    visible: true
    title: "Miqvera"
    color: "#0E2A2B"

    Column {
        anchors.centerIn: parent
        width: parent.width - 96
        spacing: 16

        Text {
            text: "Miqvera could not start"
            textFormat: Text.PlainText
            color: "#F4EBD0"
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "startupErrorReason"
            width: parent.width
            text: reason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#B9D3CF"
            font.pixelSize: 16
        }
    }
}
