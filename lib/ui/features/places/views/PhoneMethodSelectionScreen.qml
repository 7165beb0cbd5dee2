import QtQuick
import Miqvera

// The phone's comparison of today's times under every calculation method,
// in the phone's own look: one card each, the country's usual method marked
// "Recommended", and "Use this method" for the selected one.
Item {
    id: screen
    objectName: "methodSelectionScreen"

    required property string city
    required property string country
    property bool isFromSettings: false
    property MethodSelectionModel model: MethodSelectionModel {
        city: screen.city
        country: screen.country
        isFromSettings: screen.isFromSettings
    }
    // Closes the dialog that shows the screen (true, or nothing).
    signal closeDialog(var result)

    implicitWidth: 390
    implicitHeight: 844

    Connections {
        target: screen.model
        function onFinished(result) {
            screen.closeDialog(result)
            if (PhoneNavigator.holds(screen))
                PhoneNavigator.pop(result)
        }
        function onJourneyNext(route, properties) {
            if (PhoneNavigator.holds(screen))
                PhoneNavigator.open(route, properties, PageTransitions.JourneyStep)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "A rhythm for your city"
        subtitle: screen.model.subtitle
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: PhoneHeaderClose {
            objectName: "methodCloseButton"
            label: "Close calculation methods"
            onPressed: screen.model.close()
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.bottom: footer.top
        x: 20
        width: parent.width - 40

        AppSpinner {
            objectName: "methodLoading"
            visible: screen.model.body === MethodSelectionModel.Loading
            anchors.centerIn: parent
            size: 28
            strokeWidth: 2.5
            color: Theme.colors.primary
        }
        Column {
            objectName: "methodFailure"
            visible: screen.model.body === MethodSelectionModel.Failure
            anchors.centerIn: parent
            width: parent.width
            spacing: 10
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "error_outline"
                size: 40
                color: Theme.colors.warning
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.model.failureTitle
                style: AppTypography.titleMedium
                color: Theme.colors.textPrimary
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Try again, or go back and choose a nearby city."
                style: AppTypography.bodyMedium
                color: Theme.colors.textSecondary
            }
            Item { width: 1; height: 4 }
            AppButton {
                objectName: "methodRetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Try again"
                variant: AppButtonVariant.Primary
                onPressed: screen.model.retry()
            }
        }
        ListView {
            objectName: "methodList"
            visible: screen.model.body === MethodSelectionModel.Cards
            anchors.fill: parent
            clip: true
            spacing: 10
            bottomMargin: 12
            boundsBehavior: Flickable.StopAtBounds
            model: screen.model.cards
            delegate: Rectangle {
                id: card
                required property int index
                required property string name
                required property var prayers
                required property bool selected
                required property bool recommended
                objectName: "methodCard" + index
                width: ListView.view.width
                height: cardColumn.implicitHeight + 32
                radius: 16
                color: selected ? AppColors.withOpacity(Theme.colors.primary, 0.08) : Theme.colors.backgroundCard
                border.width: selected ? 2 : 1
                border.color: selected ? Theme.colors.primary : AppColors.withOpacity(Theme.colors.textTertiary, 0.2)
                Accessible.role: Accessible.RadioButton
                Accessible.name: recommended ? name + ", recommended" : name
                Accessible.checked: selected

                Column {
                    id: cardColumn
                    x: 16
                    y: 16
                    width: parent.width - 32 - 24 - 10
                    spacing: 6
                    Rectangle {
                        objectName: "recommendedChip"
                        visible: card.recommended
                        width: chipRow.implicitWidth + 16
                        height: chipRow.implicitHeight + 6
                        radius: height / 2
                        color: AppColors.withOpacity(Theme.colors.primary, 0.12)
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 4
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "verified"
                                size: 14
                                color: Theme.colors.primary
                            }
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Recommended"
                                style: AppTypography.base(600, 11)
                                color: Theme.colors.primary
                            }
                        }
                    }
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: card.name
                        style: AppTypography.base(600, 15)
                        color: Theme.colors.textPrimary
                    }
                    Flow {
                        width: parent.width
                        spacing: 12
                        Repeater {
                            model: card.prayers
                            AppText {
                                required property string modelData
                                text: modelData
                                style: AppTypography.base(400, 12)
                                color: Theme.colors.textSecondary
                            }
                        }
                    }
                }
                AppIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.selected ? "check_circle" : "radio_button_unchecked"
                    size: 24
                    color: card.selected ? Theme.colors.primary : Theme.colors.textTertiary
                }
                TapHandler { onTapped: screen.model.selectCard(card.index) }
            }
        }
    }

    Item {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        height: useButton.height + 24 + PhoneSystem.safeBottom
        Rectangle {
            anchors.fill: parent
            color: Theme.colors.backgroundCard
            Rectangle {
                width: parent.width
                height: 1
                color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2)
            }
        }
        AppButton {
            id: useButton
            objectName: "useMethodButton"
            visible: screen.model.canConfirm || screen.model.saving
            x: 20
            y: 12
            width: parent.width - 40
            label: "Use this method"
            variant: AppButtonVariant.Primary
            size: AppButtonSize.Large
            loading: screen.model.saving
            onPressed: screen.model.confirm()
        }
        // The same button without an action until a card is selected.
        AppButton {
            objectName: "useMethodButtonDisabled"
            visible: !useButton.visible
            x: 20
            y: 12
            width: parent.width - 40
            label: "Use this method"
            variant: AppButtonVariant.Primary
            size: AppButtonSize.Large
        }
    }
}
