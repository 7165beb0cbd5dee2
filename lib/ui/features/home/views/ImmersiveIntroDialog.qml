import QtQuick
import Miqvera

// The card of the immersive notice. It scales in from 0.8 with its dialog's
// opening; both answers are stored before it closes.
Item {
    id: root
    objectName: "immersiveIntroDialog"

    property ImmersiveIntroDialogModel model: ImmersiveIntroDialogModel {}
    // The dialog holder's host: its opening progress drives the scale.
    readonly property real progress: parent && parent.parent && parent.parent.progress !== undefined
                                     ? parent.parent.progress : 1

    implicitWidth: (parent && parent.parent ? parent.parent.width : 390) * 0.88
    implicitHeight: card.height
    scale: 0.8 + 0.2 * progress

    SoftShadow {
        anchors.fill: card
        radius: 28
        color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.15)
        offsetY: 16
        blur: 40
    }
    SoftShadow {
        anchors.fill: card
        radius: 28
        color: Qt.rgba(0, 0, 0, 0.10)
        offsetY: 8
        blur: 20
    }
    Rectangle {
        id: card
        width: parent.width
        height: column.height + 28 + 22
        radius: 28
        color: Theme.colors.backgroundCard

        Column {
            id: column
            x: 24
            y: 28
            width: parent.width - 48

            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Meet Immersive Home"
                style: AppTypography.base(700, 20)
                color: Theme.colors.textPrimary
            }
            Item { width: 1; height: 8 }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Home now shows the sky moving through your day. Prefer something quieter? Switch to Calm anytime in Settings → Appearance."
                style: AppTypography.base(400, 13, 1.55)
                color: Theme.colors.textSecondary
            }
            Item { width: 1; height: 20 }
            Rectangle {
                objectName: "immersiveGotIt"
                width: parent.width
                height: 50
                radius: 25
                color: Theme.colors.primary
                Accessible.role: Accessible.Button
                Accessible.name: "Got it"
                AppText {
                    anchors.centerIn: parent
                    text: "Got it"
                    style: AppTypography.base(600, 15.5)
                    color: Theme.colors.onPrimary
                }
                TapHandler { onTapped: root.model.acknowledge() }
            }
            Item { width: 1; height: 8 }
            AppText {
                objectName: "immersiveToAppearance"
                anchors.horizontalCenter: parent.horizontalCenter
                // As wide as its words, wrapping inside the card when they are not.
                width: Math.min(implicitWidth, parent.width)
                padding: 8
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: "Take me to Appearance settings"
                style: AppTypography.base(500, 13.5)
                color: Theme.colors.textSecondary
                Accessible.role: Accessible.Button
                TapHandler { onTapped: root.model.openAppearance() }
            }
        }
    }
}
