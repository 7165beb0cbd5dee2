import QtQuick
import QtQuick.Controls
import Miqvera

// Today's times for one place under every calculation method, one card
// each; "Use this method" stores the selected one.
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

    implicitWidth: 700
    implicitHeight: 650


    Connections {
        target: screen.model
        // As a phone page it closes through the navigator with its result.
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
        color: Theme.desktopPalette.base
    }

    Item {
        id: header
        x: 28
        y: 26
        width: parent.width - 56
        height: title.implicitHeight
        AppText {
            id: title
            text: "A rhythm for your city"
            style: DesktopType.serif(32)
            color: Theme.desktopPalette.text
        }
        PlaceIconButton {
            objectName: "methodCloseButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            glyph: "x"
            tooltip: "Close calculation methods"
            onPressed: screen.model.close()
        }
    }
    AppText {
        id: subtitle
        objectName: "methodSubtitle"
        anchors.top: header.bottom
        anchors.topMargin: 6
        x: header.x
        width: header.width
        wrapMode: Text.Wrap
        text: screen.model.subtitle
        style: DesktopType.sans(14)
        color: Theme.desktopPalette.text2
    }

    Item {
        id: body
        anchors.top: subtitle.bottom
        anchors.topMargin: 18
        anchors.bottom: footer.top
        anchors.bottomMargin: 14
        x: header.x
        width: header.width

        AppSpinner {
            objectName: "methodLoading"
            visible: screen.model.body === MethodSelectionModel.Loading
            anchors.centerIn: parent
            size: 28
            strokeWidth: 2.5
            color: Theme.desktopPalette.highlight
        }
        Column {
            objectName: "methodFailure"
            visible: screen.model.body === MethodSelectionModel.Failure
            anchors.centerIn: parent
            width: parent.width
            spacing: 10
            GlyphIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "warning-circle"
                fill: true
                size: 36
                color: Theme.desktopPalette.highlight
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.model.failureTitle
                style: DesktopType.sans(15, 600)
                color: Theme.desktopPalette.text
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Try again, or go back and choose a nearby city."
                style: DesktopType.sans(13)
                color: Theme.desktopPalette.text2
            }
            Item { width: 1; height: 4 }
            DesktopButton {
                objectName: "methodRetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Try again"
                variant: AppButtonVariant.Primary
                size: AppButtonSize.Medium
                onPressed: screen.model.retry()
            }
        }
        ListView {
            objectName: "methodList"
            visible: screen.model.body === MethodSelectionModel.Cards
            anchors.fill: parent
            clip: true
            spacing: 10
            boundsBehavior: Flickable.StopAtBounds
            model: screen.model.cards
            // One stop of the Tab order: Up and Down walk the methods, Return,
            // Enter or Space select the one walked to.
            activeFocusOnTab: count > 0
            highlightMoveDuration: 0
            // Reached with no method walked to yet, the walk starts at the first.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Accessible.role: Accessible.List
            Accessible.name: currentItem ? currentItem.name : ""
            Accessible.focusable: true
            Keys.onPressed: (event) => {
                if (event.modifiers & ~Qt.KeypadModifier)
                    return
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    if (currentIndex >= 0)
                        screen.model.selectCard(currentIndex)
                    event.accepted = true
                }
            }
            delegate: DesktopCard {
                id: card
                required property int index
                required property string name
                required property var prayers
                required property bool selected
                required property bool recommended
                objectName: "methodCard" + index
                width: ListView.view.width
                height: cardColumn.implicitHeight + 32
                padding: 16
                radius: 14
                color: selected ? Theme.desktopPalette.highlightSoft : Theme.desktopPalette.card
                borderColor: selected ? Theme.desktopPalette.highlight : Theme.desktopPalette.line
                borderWidth: selected ? 1.5 : 1
                Accessible.role: Accessible.RadioButton
                Accessible.name: recommended ? name + ", recommended" : name
                Accessible.checked: selected

                Column {
                    id: cardColumn
                    width: parent.width - 22 - 12
                    spacing: 6
                    AppText {
                        objectName: "recommendedLabel"
                        visible: card.recommended
                        text: "RECOMMENDED HERE"
                        style: DesktopType.eyebrow(10)
                        color: Theme.desktopPalette.highlight
                    }
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: card.name
                        style: DesktopType.sans(14, 600)
                        color: Theme.desktopPalette.text
                    }
                    Flow {
                        width: parent.width
                        spacing: 14
                        Repeater {
                            model: card.prayers
                            AppText {
                                required property string modelData
                                text: modelData
                                style: DesktopType.numeral(12, 400)
                                color: Theme.desktopPalette.text2
                            }
                        }
                    }
                }
                GlyphIcon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: card.selected ? "check-circle" : "circle"
                    fill: card.selected
                    size: 22
                    color: card.selected ? Theme.desktopPalette.highlight : Theme.desktopPalette.text3
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: screen.model.selectCard(card.index) }
                // On the card's own edge (the list clips what lies outside),
                // reached from the card's padded content.
                DesktopFocusRing {
                    shown: card.ListView.isCurrentItem && card.ListView.view.activeFocus
                    offset: card.padding
                    controlRadius: card.radius - card.padding
                }
            }
        }
    }

    Item {
        id: footer
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 22
        x: header.x
        width: header.width
        height: useButton.height
        DesktopButton {
            id: useButton
            objectName: "useMethodButton"
            visible: screen.model.canConfirm || screen.model.saving
            anchors.right: parent.right
            label: "Use this method"
            variant: AppButtonVariant.Primary
            size: AppButtonSize.Medium
            loading: screen.model.saving
            onPressed: screen.model.confirm()
        }
        // The same button without an action until a card is selected.
        DesktopButton {
            objectName: "useMethodButtonDisabled"
            visible: !useButton.visible
            anchors.right: parent.right
            label: "Use this method"
            variant: AppButtonVariant.Primary
            size: AppButtonSize.Medium
        }
    }
}
