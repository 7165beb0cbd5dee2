import QtQuick
import Miqvera

// One of the makers: the initials on a gradient square, the name over two
// lines, the role, and the button to the profile.
ShadowedCard {
    id: card

    property string initials
    property string name
    property var gradient: ["#6C63FF", "#3B82F6"]

    signal profileTapped()

    padding: 16

    Column {
        width: parent.width
        spacing: 0

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52
            BlurredShadow {
                x: -margin
                y: -margin
                width: parent.width + 2 * margin
                height: parent.height + 2 * margin
                margin: 16
                radius: 16
                blur: 10
                offsetY: 4
                color: Qt.alpha(card.gradient[0], 70 / 255)
            }
            DiagonalGradientBox {
                anchors.fill: parent
                radius: 16
                colors: card.gradient
            }
            AppText {
                anchors.centerIn: parent
                text: card.initials
                style: AppTypography.base(700, 17)
                color: "white"
            }
        }
        Item { width: 1; height: 12 }
        AppText {
            objectName: "makerName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.name
            style: AppTypography.base(700, 13, 1.3)
            color: Theme.colors.textPrimary
        }
        Item { width: 1; height: 3 }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Co-Founder"
            style: AppTypography.base(400, 11)
            color: Theme.colors.textSecondary
        }
        Item { width: 1; height: 14 }
        Rectangle {
            id: button
            readonly property color blue: "#0A66C2"
            objectName: "profileButton"
            width: parent.width
            height: 34
            radius: 10
            color: Qt.alpha(blue, (Theme.dark ? 30 : 18) / 255)
            border.width: 1
            border.color: Qt.alpha(blue, (Theme.dark ? 60 : 40) / 255)
            Accessible.role: Accessible.Button
            Accessible.name: "LinkedIn"

            Row {
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "link"
                    size: 14
                    color: button.blue
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "LinkedIn"
                    style: AppTypography.base(600, 11)
                    color: button.blue
                }
            }
            TapHandler {
                onTapped: card.profileTapped()
            }
        }
    }
}
