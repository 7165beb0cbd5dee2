import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// One feature request: its title, a short description, the status badge,
// the bin on the user's own requests and the vote pill.
Item {
    id: card

    required property int index
    required property string requestId
    required property string title
    required property string description
    required property string voteLabel
    required property bool hasVoted
    required property bool isVoting
    required property bool showBadge
    required property string badgeLabel
    required property color badgeColor
    required property bool canRemove

    signal voteTapped()
    signal removeTapped()

    implicitHeight: body.height + 32

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.colors.backgroundCard
        border.width: card.hasVoted ? 1 : 0
        border.color: Qt.alpha(Theme.colors.primary, 0.3)
    }

    Column {
        id: body
        x: 16
        y: 16
        width: card.width - 32
        spacing: 8

        AppText {
            objectName: "requestTitle"
            width: body.width
            wrapMode: Text.Wrap
            // A long title must not make one card tower over the board; a
            // long press shows it whole.
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: card.title
            style: AppTypography.base(600, 16)
            color: Theme.colors.textPrimary
            Controls.ToolTip.text: card.title
            Controls.ToolTip.timeout: 5000
            TapHandler {
                enabled: parent.truncated
                onLongPressed: parent.Controls.ToolTip.visible = true
            }
        }
        AppText {
            objectName: "requestDescription"
            width: body.width
            visible: card.description.length > 0
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: card.description
            style: AppTypography.base(400, 14)
            color: Theme.colors.textSecondary
            Controls.ToolTip.text: card.description
            Controls.ToolTip.timeout: 5000
            TapHandler {
                enabled: parent.truncated
                onLongPressed: parent.Controls.ToolTip.visible = true
            }
        }
        Item {
            width: body.width
            height: 36

            Rectangle {
                objectName: "statusBadge"
                visible: card.showBadge
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.width + 16
                height: 24
                radius: 8
                color: Qt.alpha(card.badgeColor, 0.1)
                AppText {
                    id: badgeText
                    objectName: "statusBadgeLabel"
                    anchors.centerIn: parent
                    text: card.badgeLabel
                    style: AppTypography.base(600, 12)
                    color: card.badgeColor
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Item {
                    objectName: "removeRequest"
                    visible: card.canRemove
                    width: 36
                    height: 36
                    Accessible.role: Accessible.Button
                    Accessible.name: "Remove request"
                    AppIcon {
                        anchors.centerIn: parent
                        name: "delete_outline"
                        size: 22
                        color: Theme.colors.error
                    }
                    TapHandler {
                        onTapped: card.removeTapped()
                    }
                }

                Rectangle {
                    objectName: "votePill"
                    width: pillRow.width + 24
                    height: 36
                    radius: 18
                    color: card.hasVoted ? Theme.colors.primary : Theme.colors.background
                    Accessible.role: Accessible.Button
                    Accessible.name: "Vote"
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 6
                        Item {
                            width: 18
                            height: 18
                            anchors.verticalCenter: parent.verticalCenter
                            AppSpinner {
                                objectName: "voteSpinner"
                                anchors.centerIn: parent
                                visible: card.isVoting
                                size: 14
                                strokeWidth: 2
                                color: card.hasVoted ? Theme.colors.onPrimary : Theme.colors.textSecondary
                            }
                            AppIcon {
                                anchors.centerIn: parent
                                visible: !card.isVoting
                                name: "arrow_upward"
                                size: 18
                                color: card.hasVoted ? Theme.colors.onPrimary : Theme.colors.textSecondary
                            }
                        }
                        AppText {
                            objectName: "voteCount"
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.voteLabel
                            style: AppTypography.base(600, 14)
                            color: card.hasVoted ? Theme.colors.onPrimary : Theme.colors.textSecondary
                        }
                    }
                    TapHandler {
                        enabled: !card.isVoting
                        onTapped: card.voteTapped()
                    }
                }
            }
        }
    }
}
