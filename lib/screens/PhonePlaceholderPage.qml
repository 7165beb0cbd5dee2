import QtQuick

Rectangle {
    objectName: "phonePlaceholderPage"
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#123C3D" }
        GradientStop { position: 1.0; color: "#0A1F24" }
    }

    Text {
        anchors.centerIn: parent
        text: "Miqvera"
        textFormat: Text.PlainText
        color: "#F4EBD0"
        font.pixelSize: 40
        font.weight: Font.DemiBold
    }
}
