import QtQuick
import Miqvera

// Asks whether to switch to the place detected at the computer's position:
// closes with true for "Use this location", false for "Keep current".
Item {
    id: dialog
    objectName: "detectedLocationDialog"

    required property string city
    required property string country
    property DetectedLocationModel model: DetectedLocationModel {
        city: dialog.city
        country: dialog.country
    }
    signal closeDialog(var result)

    implicitWidth: 440
    implicitHeight: card.implicitHeight

    DesktopCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(440, parent.width)
        implicitHeight: content.implicitHeight + 2 * padding
        padding: 24
        radius: 18
        color: Theme.desktopPalette.raised

        Column {
            id: content
            width: parent.width
            spacing: 10
            DesktopIconTile { icon: "map-pin" }
            AppText {
                text: "Use this location?"
                style: DesktopType.serif(26)
                color: Theme.desktopPalette.text
            }
            AppText {
                objectName: "detectedPlace"
                width: parent.width
                wrapMode: Text.Wrap
                text: dialog.model.place
                style: DesktopType.sans(15, 600)
                color: Theme.desktopPalette.text
            }
            AppText {
                width: parent.width
                wrapMode: Text.Wrap
                text: "The city name is the nearest one we know; prayer times use this computer\u2019s exact position."
                style: DesktopType.sans(13)
                color: Theme.desktopPalette.text2
            }
            Item { width: 1; height: 6 }
            Row {
                anchors.right: parent.right
                spacing: 8
                DesktopButton {
                    objectName: "keepCurrentButton"
                    label: "Keep current"
                    variant: AppButtonVariant.Text
                    size: AppButtonSize.Medium
                    onPressed: dialog.closeDialog(false)
                }
                DesktopButton {
                    objectName: "useLocationButton"
                    label: "Use this location"
                    variant: AppButtonVariant.Primary
                    size: AppButtonSize.Medium
                    onPressed: dialog.closeDialog(true)
                }
            }
        }
    }
}
