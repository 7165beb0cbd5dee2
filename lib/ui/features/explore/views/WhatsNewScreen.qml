import QtQuick
import Miqvera

// The release notes, newest first, one card open at a time.
Item {
    id: screen
    objectName: "whatsNewScreen"

    property WhatsNewModel model: WhatsNewModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBand {
        id: header
        width: parent.width
        compact: true
        title: "What's New"
        subtitle: "Latest features & improvements"
        watermark: "جَدِيد"
        topInset: PhoneSystem.safeTop
        // Fixed: the release notes keep their violet under every theme.
        colors: ["#1A1F45", "#3B3172", "#5B4B8A"]
        leading: AppHeaderBandBackButton {}
    }

    Flickable {
        id: body
        objectName: "whatsNewList"
        readonly property var insets: AppKit.centeredInsets(width, 20, 18, 40)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: Math.max(cards.height + insets.top + insets.bottom + PhoneSystem.safeBottom, height + 1)

        Column {
            id: cards
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 12
            Repeater {
                model: screen.model.entries
                WhatsNewCard {
                    required property var modelData
                    required property int index
                    objectName: "release_" + index
                    width: cards.width
                    entry: modelData
                    latest: index === 0
                    open: screen.model.openIndex === index
                    onTapped: screen.model.toggle(index)
                }
            }
        }
    }
}
