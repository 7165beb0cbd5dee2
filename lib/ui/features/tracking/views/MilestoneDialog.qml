import QtQuick
import Miqvera

// The celebration of a days-since-install milestone: a small sky with its
// stars, the days, the tier's words and the button that answers it. It
// grows from 0.82 as the navigator brings it in (overshooting a little).
Item {
    id: root
    objectName: "milestoneDialog"

    property int days
    property int milestone
    readonly property MilestoneDialogModel model: MilestoneDialogModel {
        days: root.days
        milestone: root.milestone
    }
    // The modal holding this dialog, for its opening progress.
    readonly property real _progress: parent && parent.parent && parent.parent.progress !== undefined
                                      ? parent.parent.progress : 1

    implicitWidth: Window.width > 0 ? Window.width * 0.86 : 336
    implicitHeight: panel.height
    scale: 0.82 + 0.18 * _progress

    SoftShadow {
        anchors.fill: panel
        radius: 28
    }

    Rectangle {
        id: panel
        width: root.width
        height: header.height + body.height + 28
        radius: 28
        color: Theme.colors.backgroundCard
        clip: true

        // A rectangle's clip is square, so the sky rounds its own top
        // corners: a rounded box reaching below the header, cut there.
        Item {
            id: header
            objectName: "milestoneHeader"
            width: parent.width
            height: 190
            clip: true
            Rectangle {
                objectName: "milestoneSky"
                width: parent.width
                height: parent.height + panel.radius
                radius: panel.radius
                gradient: Gradient {
                    GradientStop { position: 0; color: root.model.sky[0] }
                    GradientStop { position: 0.5 * header.height / (header.height + panel.radius); color: root.model.sky[1] }
                    GradientStop { position: header.height / (header.height + panel.radius); color: root.model.sky[2] }
                }
            }
            StarsPainter {
                anchors.fill: parent
            }
            Column {
                anchors.centerIn: parent
                spacing: 2
                ShadowedText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.arabic
                    style: AppArabicTypography.header(600, 24)
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
                AppText {
                    objectName: "milestoneDays"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.days
                    style: AppTypography.numeral(800, 56)
                    color: "white"
                }
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "DAYS WITH MIQVERA"
                    style: AppTypography.base(700, 11)
                    font.letterSpacing: 2
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
            }
        }

        Column {
            id: body
            anchors.top: header.bottom
            anchors.topMargin: 20
            x: 24
            width: parent.width - 48
            spacing: 12
            AppText {
                objectName: "milestoneTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.model.title
                style: AppTypography.headlineSmall
                color: Theme.colors.textPrimary
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Every prayer you kept brought you here. May Allah accept it and keep you steadfast."
                style: AppTypography.bodyMedium
                color: Theme.colors.textSecondary
            }
            AppText {
                id: answer
                objectName: "milestoneRemember"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 6
                bottomPadding: 6
                text: "Remember us in your duas"
                style: AppTypography.base(600, 14)
                color: Theme.colors.textTertiary
                Accessible.role: Accessible.Button
                TapHandler {
                    // The answer is stored before the dialog closes; a failed
                    // write leaves it open.
                    onTapped: {
                        if (root.model.remember())
                            PhoneNavigator.closeModalOf(root)
                    }
                }
            }
        }
    }
}
