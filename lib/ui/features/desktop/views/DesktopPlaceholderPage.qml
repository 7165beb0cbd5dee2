import QtQuick
import Miqvera

Item {
    id: page
    objectName: "desktopPlaceholderPage"

    property DesktopPlaceholderViewModel viewModel: DesktopPlaceholderViewModel {}

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#123C3D" }
            GradientStop { position: 1.0; color: "#0A1F24" }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 14

        Text {
            objectName: "appName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.viewModel.appName
            textFormat: Text.PlainText
            color: "#F4EBD0"
            font.pixelSize: 56
            font.weight: Font.DemiBold
            font.letterSpacing: 1
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 2
            radius: 1
            color: "#D4A94F"
        }
        Text {
            objectName: "dateText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.viewModel.dateText
            textFormat: Text.PlainText
            color: "#B9D3CF"
            font.pixelSize: 22
        }
    }
}
