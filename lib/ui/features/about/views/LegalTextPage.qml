import QtQuick
import Miqvera

// One legal text under its header: each section an accent bar beside its
// heading, then its paragraphs and list items; the dating line at the end.
Item {
    id: page

    property alias title: header.title
    property alias watermark: header.watermark
    property alias watermarkSize: header.watermarkSize
    // "privacy" or "terms".
    property alias document: texts.document

    LegalTextModel {
        id: texts
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBand {
        id: header
        width: parent.width
        compact: true
        titleSize: 21
        topInset: PhoneSystem.safeTop
        // Fixed, as on the About page.
        colors: ["#10131C", "#1F2A44", "#3D4A6B"]
        leading: AppHeaderBandBackButton {}
    }

    Flickable {
        id: body
        objectName: "legalText"
        readonly property var insets: AppKit.centeredInsets(width, 24, 24, 24)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: Math.max(column.height + insets.top + insets.bottom + PhoneSystem.safeBottom, height + 1)

        Column {
            id: column
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right

            Repeater {
                model: texts.sections
                Column {
                    required property var modelData
                    required property int index
                    objectName: "section_" + index
                    width: column.width
                    bottomPadding: 24
                    spacing: 10

                    Item {
                        width: parent.width
                        height: heading.height
                        Rectangle {
                            y: 5
                            width: 3
                            height: 15
                            radius: 2
                            color: Theme.colors.primary
                        }
                        AppText {
                            id: heading
                            objectName: "sectionHeading"
                            x: 13
                            width: parent.width - 13
                            wrapMode: Text.Wrap
                            text: modelData.heading
                            style: AppTypography.base(700, 17)
                            color: Theme.colors.textPrimary
                        }
                    }
                    Column {
                        id: blocks
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: modelData.blocks
                            Item {
                                required property var modelData
                                width: blocks.width
                                height: blockText.height
                                AppText {
                                    visible: modelData.bullet
                                    text: "•"
                                    style: AppTypography.base(400, 14, 1.6)
                                    color: Theme.colors.textSecondary
                                }
                                AppText {
                                    id: blockText
                                    x: modelData.bullet ? 16 : 0
                                    width: parent.width - x
                                    wrapMode: Text.Wrap
                                    text: modelData.text
                                    style: AppTypography.base(400, 14, 1.6)
                                    color: Theme.colors.textSecondary
                                }
                            }
                        }
                    }
                }
            }
            AppText {
                objectName: "lastUpdated"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: texts.lastUpdated
                style: AppTypography.base(400, 12)
                color: Theme.colors.textSecondary
            }
            Item { width: 1; height: 32 }
        }
    }
}
