import QtQuick
import Miqvera

// Why the prayer times want the location; its one button closes it.
Rectangle {
    id: root
    objectName: "locationRequiredDialog"

    implicitWidth: Math.min(parent && parent.parent ? parent.parent.width - 80 : 310, 560)
    implicitHeight: column.height + 48
    radius: 20
    color: "white"

    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        // The title wraps beside its icon at a larger text size.
        Row {
            width: parent.width
            spacing: 12
            Rectangle {
                id: warningBox
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 10
                color: Qt.rgba(0xF5 / 255, 0x7F / 255, 0x17 / 255, 0.10)
                AppIcon {
                    anchors.centerIn: parent
                    name: "warning_amber_rounded"
                    size: 24
                    color: "#F57F17"
                }
            }
            AppText {
                objectName: "locationDialogTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - warningBox.width - parent.spacing
                wrapMode: Text.Wrap
                text: "Location Required"
                style: AppTypography.base(700, 18)
                color: "#1C1B1F"
            }
        }
        AppText {
            width: parent.width
            wrapMode: Text.Wrap
            text: "Without location access, we cannot calculate accurate prayer times for your area. You can still manually select your city, but automatic detection won't work."
            style: AppTypography.base(400, 15, 1.5)
            color: "#536662"
        }
        Item {
            width: parent.width
            height: 40
            Item {
                objectName: "locationDialogContinue"
                anchors.right: parent.right
                width: continueText.implicitWidth + 24
                height: 40
                Accessible.role: Accessible.Button
                Accessible.name: "Continue"
                AppText {
                    id: continueText
                    anchors.centerIn: parent
                    text: "Continue"
                    style: AppTypography.base(600, 14)
                    color: Theme.colors.primary
                }
                TapHandler { onTapped: PhoneNavigator.closeModalOf(root) }
            }
        }
    }
}
