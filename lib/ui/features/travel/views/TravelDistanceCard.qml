import QtQuick
import Miqvera

// The distance from home: the stored home, the link that changes it, the
// "Check" button and, after a check, the verdict box.
Rectangle {
    id: card
    objectName: "travelDistanceCard"

    required property TravelModeScreenModel model

    readonly property color verdictColor: card.model.eligible ? "#2E7D32" : "#F57F17"

    radius: 20
    color: Theme.colors.backgroundCard
    height: content.height + 32

    Column {
        id: content
        x: 16
        y: 16
        width: card.width - 32
        spacing: 14

        Row {
            width: parent.width
            spacing: 12
            Rectangle {
                width: 44
                height: 44
                radius: 12
                color: Qt.alpha(Theme.colors.primary, 0.1)
                AppIcon {
                    anchors.centerIn: parent
                    name: "location_on"
                    size: 22
                    color: Theme.colors.primary
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 56
                spacing: 2
                AppText {
                    text: "Distance from Home"
                    style: AppTypography.base(600, 15)
                    color: Theme.colors.textPrimary
                }
                AppText {
                    objectName: "travelHomeLine"
                    width: parent.width
                    text: card.model.homeLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    style: AppTypography.base(400, 12)
                    color: Theme.colors.textSecondary
                }
            }
        }

        Item {
            width: parent.width
            height: 40
            AppText {
                objectName: "travelHomeLink"
                anchors.verticalCenter: parent.verticalCenter
                text: card.model.homeLinkText
                style: AppTypography.base(600, 12.5)
                color: Theme.colors.primary
                TapHandler { onTapped: card.model.openHomePicker() }
            }
            Rectangle {
                objectName: "travelCheckButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 84
                height: 40
                radius: 12
                color: Theme.colors.primary
                Accessible.role: Accessible.Button
                Accessible.name: "Check"
                AppText {
                    anchors.centerIn: parent
                    visible: !card.model.checking
                    text: "Check"
                    style: AppTypography.base(600, 13)
                    color: Theme.colors.onPrimary
                }
                AppSpinner {
                    objectName: "travelCheckSpinner"
                    anchors.centerIn: parent
                    visible: card.model.checking
                    size: 18
                    strokeWidth: 2
                    color: Theme.colors.onPrimary
                }
                TapHandler { onTapped: card.model.check() }
            }
        }

        Rectangle {
            objectName: "travelVerdict"
            visible: card.model.hasVerdict
            width: parent.width
            height: verdictRow.height + 24
            radius: 12
            color: Qt.alpha(card.verdictColor, 0.1)
            Row {
                id: verdictRow
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.model.eligible ? "check_circle" : "info_outline"
                    size: 20
                    color: card.verdictColor
                }
                Column {
                    width: parent.width - 30
                    spacing: 2
                    AppText {
                        objectName: "travelVerdictTitle"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: card.model.verdictTitle
                        style: AppTypography.base(600, 14)
                        color: card.verdictColor
                    }
                    AppText {
                        objectName: "travelVerdictLine"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: card.model.verdictLine
                        style: AppTypography.base(400, 12)
                        color: Theme.colors.textSecondary
                    }
                }
            }
        }
    }
}
