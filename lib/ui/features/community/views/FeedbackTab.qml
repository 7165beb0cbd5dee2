import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// The Feedback tab: the star rating and message form, or the thank-you view
// (after a send, or with the limit message in place of the form) with the
// store nudge for four or five stars.
Item {
    id: tab
    objectName: "feedbackPage"

    property CommunityModel model

    readonly property var formInsets: AppKit.centeredInsets(width, 20, 20, 40)
    readonly property var thanksInsets: AppKit.centeredInsets(width, 20, 40, 40)
    readonly property color gold: "#E3C666"

    Flickable {
        id: formView
        objectName: "feedbackForm"
        anchors.fill: parent
        visible: !tab.model.showThankYou
        clip: true
        contentHeight: form.height + tab.formInsets.top + tab.formInsets.bottom + PhoneSystem.safeBottom

        Column {
            id: form
            x: tab.formInsets.left
            y: tab.formInsets.top
            width: formView.width - tab.formInsets.left - tab.formInsets.right
            spacing: 16

            Column {
                width: form.width
                spacing: 4
                AppText {
                    width: form.width
                    text: "Share your thoughts"
                    style: AppTypography.base(700, 20)
                    color: Theme.colors.textPrimary
                }
                AppText {
                    width: form.width
                    wrapMode: Text.Wrap
                    text: "Your feedback helps us make Miqvera better for everyone."
                    style: AppTypography.base(400, 14)
                    color: Theme.colors.textSecondary
                }
            }

            Rectangle {
                width: form.width
                height: ratingColumn.height + 40
                radius: 16
                color: Theme.colors.backgroundCard
                Column {
                    id: ratingColumn
                    y: 20
                    width: parent.width
                    spacing: 12
                    AppText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "How are you enjoying Miqvera?"
                        style: AppTypography.base(600, 15)
                        color: Theme.colors.textPrimary
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 8
                        Repeater {
                            model: 5
                            Item {
                                id: star
                                required property int index
                                readonly property bool filled: index < tab.model.rating
                                objectName: "star_" + (index + 1)
                                width: 44
                                height: 44
                                Accessible.role: Accessible.Button
                                Accessible.name: (index + 1) + " stars"
                                AppIcon {
                                    anchors.centerIn: parent
                                    name: star.filled ? "star_rounded" : "star_border_rounded"
                                    size: 36
                                    color: star.filled ? tab.gold : Theme.colors.textTertiary
                                    scale: star.filled ? 1.15 : 1
                                    Behavior on scale { NumberAnimation { duration: 150 } }
                                }
                                TapHandler {
                                    onTapped: tab.model.setRating(star.index + 1)
                                }
                            }
                        }
                    }
                    AppText {
                        objectName: "ratingLabel"
                        width: parent.width
                        visible: tab.model.rating > 0
                        horizontalAlignment: Text.AlignHCenter
                        text: tab.model.ratingLabel
                        style: AppTypography.base(600, 14)
                        color: tab.gold
                    }
                }
            }

            Column {
                width: form.width
                spacing: 4
                Controls.TextArea {
                    id: field
                    objectName: "feedbackField"
                    width: form.width
                    height: Math.max(implicitHeight, 5 * 20 * KitTextScale.scale + topPadding + bottomPadding,
                                     hint.implicitHeight + topPadding + bottomPadding)
                    wrapMode: TextEdit.Wrap
                    color: Theme.colors.textPrimary
                    font.family: AppTypography.bodyMedium.font.family
                    font.pixelSize: 15 * KitTextScale.scale
                    padding: 14
                    inputMethodHints: Qt.ImhMultiLine
                    text: tab.model.feedbackMessage
                    background: Rectangle {
                        radius: 12
                        color: Theme.colors.backgroundCard
                        border.width: field.activeFocus ? 1.5 : 0
                        border.color: Theme.colors.primary
                    }
                    // The control's own placeholder keeps to one line and
                    // cuts this one; ours wraps.
                    AppText {
                        id: hint
                        objectName: "feedbackPlaceholder"
                        x: field.leftPadding
                        y: field.topPadding
                        width: field.width - field.leftPadding - field.rightPadding
                        visible: field.length === 0 && field.preeditText.length === 0
                        wrapMode: Text.WordWrap
                        text: "What do you think? Any bugs or improvements? (optional)"
                        style: AppTypography.base(400, 15)
                        color: Theme.colors.textTertiary
                    }
                    // Past the limit the model keeps the old text; the field
                    // shows it again, the cursor where it was.
                    onTextChanged: {
                        if (text === tab.model.feedbackMessage)
                            return
                        const cursor = cursorPosition
                        tab.model.feedbackMessage = text
                        if (text !== tab.model.feedbackMessage) {
                            text = tab.model.feedbackMessage
                            cursorPosition = Math.min(cursor, length)
                        }
                    }
                    Connections {
                        target: tab.model
                        function onFeedbackMessageChanged() {
                            if (field.text !== tab.model.feedbackMessage)
                                field.text = tab.model.feedbackMessage
                        }
                    }
                }
                AppText {
                    objectName: "feedbackCounter"
                    anchors.right: parent.right
                    text: tab.model.feedbackCounter
                    style: AppTypography.base(400, 12)
                    color: Theme.colors.textTertiary
                }
            }

            Rectangle {
                objectName: "submitFeedback"
                width: form.width
                height: 52
                radius: 14
                color: Theme.colors.primary
                Accessible.role: Accessible.Button
                Accessible.name: "Submit Feedback"
                AppText {
                    anchors.centerIn: parent
                    visible: !tab.model.isSubmittingFeedback
                    text: "Submit Feedback"
                    style: AppTypography.base(600, 16)
                    color: Theme.colors.onPrimary
                }
                AppSpinner {
                    objectName: "feedbackSending"
                    anchors.centerIn: parent
                    visible: tab.model.isSubmittingFeedback
                    size: 20
                    strokeWidth: 2
                    color: Theme.colors.onPrimary
                }
                TapHandler {
                    enabled: !tab.model.isSubmittingFeedback
                    onTapped: tab.model.submitFeedback()
                }
            }
        }
    }

    Flickable {
        id: thanksView
        objectName: "feedbackThanks"
        anchors.fill: parent
        visible: tab.model.showThankYou
        clip: true
        contentHeight: thanks.height + tab.thanksInsets.top + tab.thanksInsets.bottom + PhoneSystem.safeBottom

        Column {
            id: thanks
            x: tab.thanksInsets.left
            y: tab.thanksInsets.top
            width: thanksView.width - tab.thanksInsets.left - tab.thanksInsets.right
            spacing: 16

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                radius: 40
                color: Theme.colors.primary
                AppIcon {
                    anchors.centerIn: parent
                    name: "check"
                    size: 44
                    color: Theme.colors.onPrimary
                }
            }
            AppText {
                width: thanks.width
                horizontalAlignment: Text.AlignHCenter
                text: "JazakAllah Khair!"
                style: AppTypography.base(700, 22)
                color: Theme.colors.textPrimary
            }
            AppText {
                objectName: "thanksMessage"
                width: thanks.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: tab.model.feedbackLimitMessage.length > 0
                      ? tab.model.feedbackLimitMessage
                      : "Your feedback has been received.\nWe read every single one."
                style: AppTypography.base(400, 15)
                color: Theme.colors.textSecondary
            }
            Rectangle {
                objectName: "storeNudge"
                visible: tab.model.showStoreNudge
                width: thanks.width
                height: 72
                radius: 16
                color: Theme.colors.backgroundCard
                Accessible.role: Accessible.Button
                Accessible.name: "Leave a quick review on the Play Store"
                Row {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "star_rounded"
                        size: 28
                        color: tab.gold
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        AppText {
                            text: "Enjoying Miqvera?"
                            style: AppTypography.base(600, 15)
                            color: Theme.colors.textPrimary
                        }
                        AppText {
                            text: "Leave a quick review on the Play Store"
                            style: AppTypography.base(400, 13)
                            color: Theme.colors.textSecondary
                        }
                    }
                }
                AppIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_forward_ios"
                    size: 16
                    color: Theme.colors.textTertiary
                }
                TapHandler {
                    onTapped: tab.model.openStorePage()
                }
            }
            AppButton {
                objectName: "submitAnother"
                visible: tab.model.showSubmitAnother
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Submit another"
                variant: AppButtonVariant.Text
                onPressed: tab.model.submitAnother()
            }
        }
    }
}
