import QtQuick
import QtQuick.Controls
import Miqvera

// Travel mode: the madhab and "Start over" in the header, the distance from
// home with the Qasr verdict, and the guide's conversation below.
Item {
    id: screen
    objectName: "travelModeScreen"

    property TravelModeScreenModel model: TravelModeScreenModel {}
    // The header's chips sit at the band's golden end, where white does not
    // read: their words and icons take the ink that does on the chip there.
    readonly property color chipFill: Qt.rgba(1, 1, 1, 0.16)
    readonly property color chipInk: AppColors.textOn(AppColors.over(chipFill, header.colors[header.colors.length - 1]))

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBand {
        id: header
        objectName: "travelBand"
        width: parent.width
        compact: true
        titleSize: 20
        title: "Travel Mode"
        subtitle: "Qasr & Jam'u guidance"
        watermark: "سَفَر"
        watermarkSize: 46
        topInset: PhoneSystem.safeTop
        // Fixed: the travel band keeps its dusk colours under every theme.
        colors: ["#2E5580", "#5B7BA6", "#E9B36A"]
        leading: AppHeaderBandBackButton {}
        actions: [
            Item {
                objectName: "startOverChip"
                width: 36
                height: 36
                Accessible.role: Accessible.Button
                Accessible.name: "Start over"
                ToolTip.visible: startOverHover.hovered
                ToolTip.text: "Start over"
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: screen.chipFill
                }
                AppIcon {
                    anchors.centerIn: parent
                    name: "refresh"
                    size: 18
                    color: screen.chipInk
                }
                HoverHandler { id: startOverHover }
                TapHandler { onTapped: screen.model.startOver() }
            },
            Item {
                id: madhabButton
                objectName: "madhabChip"
                width: madhabRow.width + 20
                height: 32
                Accessible.role: Accessible.Button
                Accessible.name: screen.model.madhabName
                Rectangle {
                    objectName: "madhabChipFill"
                    anchors.fill: parent
                    radius: height / 2
                    color: screen.chipFill
                }
                Row {
                    id: madhabRow
                    anchors.centerIn: parent
                    spacing: 5
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "mosque"
                        size: 15
                        color: screen.chipInk
                    }
                    AppText {
                        objectName: "madhabChipText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.model.madhabName
                        textFormat: Text.PlainText
                        style: AppTypography.base(600, 12)
                        color: screen.chipInk
                    }
                }
                TapHandler { onTapped: madhabMenu.open() }

                Popup {
                    id: madhabMenu
                    objectName: "madhabMenu"
                    // Escape and Back reach a popup only while it holds the focus.
                    focus: true
                    y: madhabButton.height + 6
                    x: madhabButton.width - width
                    padding: 6
                    background: Rectangle {
                        radius: 12
                        color: Theme.colors.backgroundCard
                        border.width: 1
                        border.color: Qt.rgba(0, 0, 0, 0.08)
                    }
                    contentItem: Column {
                        Repeater {
                            model: screen.model.madhabOptions
                            Item {
                                id: madhabItem
                                required property var modelData
                                objectName: "madhab_" + modelData.code
                                width: 160
                                height: 48
                                Row {
                                    anchors.verticalCenter: parent.verticalCenter
                                    x: 10
                                    spacing: 12
                                    AppIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: madhabItem.modelData.selected ? "radio_button_checked" : "radio_button_unchecked"
                                        size: 18
                                        color: madhabItem.modelData.selected ? Theme.colors.primary : Theme.colors.textSecondary
                                    }
                                    AppText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: madhabItem.modelData.name
                                        textFormat: Text.PlainText
                                        style: AppTypography.bodyMedium
                                        color: Theme.colors.textPrimary
                                    }
                                }
                                TapHandler {
                                    onTapped: {
                                        madhabMenu.close()
                                        screen.model.chooseMadhab(madhabItem.modelData.code)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        ]
    }

    TravelDistanceCard {
        id: card
        readonly property var insets: AppKit.centeredInsets(screen.width, 16, 14, 0)
        model: screen.model
        x: insets.left
        y: header.height + insets.top
        width: screen.width - insets.left - insets.right
    }

    ListView {
        id: chat
        objectName: "travelConversation"
        readonly property var insets: AppKit.centeredInsets(width, 16, 8, 20)

        anchors.top: card.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        topMargin: insets.top
        bottomMargin: insets.bottom + PhoneSystem.safeBottom
        model: screen.model.conversation
        delegate: TravelChatBubble {
            x: chat.insets.left
            width: chat.width - chat.insets.left - chat.insets.right
            onOptionChosen: (row, option) => screen.model.conversation.chooseOption(row, option)
        }

        NumberAnimation {
            id: scrollToEnd
            target: chat
            property: "contentY"
            duration: 300
            easing.type: Easing.OutCubic
        }
        Connections {
            target: screen.model.conversation
            function onScrollToEndRequested() {
                scrollToEnd.stop()
                scrollToEnd.to = Math.max(chat.originY - chat.topMargin,
                                          chat.originY + chat.contentHeight + chat.bottomMargin - chat.height)
                scrollToEnd.start()
            }
        }
    }
}
