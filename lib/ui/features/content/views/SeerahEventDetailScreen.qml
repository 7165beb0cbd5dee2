import QtQuick
import Miqvera

// One seerah event: its paragraphs, the quote card where the event has a
// quotation, and the card leading on to the next event.
Item {
    id: screen
    objectName: "seerahEventDetailScreen"

    property string eventId
    property SeerahEventDetailModel model: SeerahEventDetailModel {
        eventId: screen.eventId
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
        objectName: "seerahDetailBack"
    }

    AppHeaderBand {
        id: header
        objectName: "seerahDetailHeader"
        width: parent.width
        compact: true
        title: screen.model.title
        subtitle: screen.model.subtitle
        watermark: "سِيرَة"
        topInset: PhoneSystem.safeTop
        colors: ["#1A1030", "#7A2E1E", "#E8934C"]
        leading: backButton
    }

    Flickable {
        id: body
        objectName: "seerahDetailBody"
        readonly property var insets: AppKit.centeredInsets(width)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, column.height + insets.top + insets.bottom + PhoneSystem.safeBottom)

        Column {
            id: column
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right

            Repeater {
                model: screen.model.blocks
                Column {
                    id: block
                    required property var modelData
                    required property int index
                    width: column.width

                    AppText {
                        objectName: "seerahParagraph" + block.index
                        visible: block.modelData.kind === "paragraph"
                        width: column.width
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: block.modelData.text
                        style: AppTypography.base(400, 15, 1.6)
                        color: Theme.colors.textPrimary
                    }
                    Rectangle {
                        objectName: "seerahQuote" + block.index
                        visible: block.modelData.kind === "quote"
                        width: column.width
                        height: quote.height + 32
                        radius: 16
                        color: Qt.alpha(Theme.colors.primary, 0.10)
                        Column {
                            id: quote
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 8
                            AppText {
                                width: parent.width
                                horizontalAlignment: Text.AlignRight
                                wrapMode: Text.Wrap
                                text: screen.model.quoteArabic
                                style: AppArabicTypography.body
                                font.pixelSize: 24
                                fitsFace: true
                                color: Theme.colors.textPrimary
                            }
                            AppText {
                                width: parent.width
                                horizontalAlignment: Text.AlignRight
                                wrapMode: Text.Wrap
                                text: block.modelData.text
                                style: AppTypography.base(400, 13)
                                color: Theme.colors.textSecondary
                            }
                        }
                    }
                    // The quote card follows its paragraph without the gap.
                    Item {
                        width: 1
                        height: 18
                        visible: block.modelData.kind === "quote" || block.index + 1 >= screen.model.blocks.length
                                 || screen.model.blocks[block.index + 1].kind !== "quote"
                    }
                }
            }
            Item {
                width: 1
                height: 12
                visible: screen.model.hasNext
            }
            Rectangle {
                id: next
                objectName: "seerahNextCard"
                visible: screen.model.hasNext
                width: column.width
                // Grows with a long title at a large text size rather than cutting it.
                height: Math.max(72, nextText.height + 28)
                radius: 16
                color: Theme.colors.backgroundCard
                Accessible.role: Accessible.Button
                Accessible.name: screen.model.nextTitle

                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Theme.colors.primary
                    opacity: nextTap.pressed ? 0.08 : 0
                }
                Column {
                    id: nextText
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 64
                    spacing: 2
                    AppText {
                        text: "NEXT"
                        style: AppTypography.base(700, 11)
                        font.letterSpacing: 1
                        color: Theme.colors.textSecondary
                    }
                    AppText {
                        objectName: "seerahNextTitle"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: screen.model.nextTitle
                        style: AppTypography.base(600, 16)
                        color: Theme.colors.textPrimary
                    }
                }
                AppIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    size: 24
                    color: Theme.colors.primary
                }
                TapHandler {
                    id: nextTap
                    onTapped: screen.model.openNext()
                }
            }
        }
    }
}
