import QtQuick

// A phone page that is not built yet: it names the route it stands for.
Rectangle {
    objectName: "phonePlaceholderPage"

    property string routeName

    gradient: Gradient {
        GradientStop { position: 0.0; color: "#123C3D" }
        GradientStop { position: 1.0; color: "#0A1F24" }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Miqvera"
            textFormat: Text.PlainText
            color: "#F4EBD0"
            font.pixelSize: 40
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "placeholderRouteName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: text.length > 0
            text: routeName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#B8C9C4"
            font.pixelSize: 18
        }
    }
}
