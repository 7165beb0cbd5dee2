import QtQuick
import Miqvera

// The heading as letters and whole degrees ("N 4°"); north in the error
// colour behind a small arrow. An upward chevron marks the phone's top.
Column {
    id: root

    property QiblaModel model
    readonly property bool north: model.cardinal === "N"

    spacing: 2

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.north
            name: "play_arrow"
            size: 18
            color: Theme.colors.error
        }
        Text {
            objectName: "qiblaCardinal"
            text: root.model.cardinal
            font.family: AppFonts.poppins
            font.pixelSize: 40
            font.weight: Font.Light
            lineHeight: 1.0
            color: root.north ? Theme.colors.error : Theme.colors.textPrimary
        }
        Text {
            objectName: "qiblaHeading"
            text: " " + root.model.headingText
            font.family: AppFonts.poppins
            font.pixelSize: 40
            font.weight: Font.Light
            lineHeight: 1.0
            color: Theme.colors.textPrimary
        }
    }
    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "keyboard_arrow_up"
        size: 28
        color: Theme.colors.textPrimary
    }
}
