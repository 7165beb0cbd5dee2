import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// One hit: the badge naming its kind, its chip, a verse's Arabic, the
// collection or category line, the excerpt with the match marked, and a
// verse's way into the reader. Every text comes from the row.
Item {
    id: card
    objectName: "searchCard" + index

    required property int index
    required property string kind
    required property string badge
    required property string chip
    required property color chipColor
    required property string arabic
    required property string subtitle
    required property string excerpt
    required property bool italic
    required property string footer
    required property bool opens
    property color accent: Theme.colors.primary
    signal tapped(int row)

    readonly property bool isDua: kind === "dua"
    height: frame.height

    Rectangle {
        id: frame
        width: card.width
        height: column.height + 32
        radius: 16
        color: Theme.colors.backgroundCard
        border.width: 1
        border.color: Qt.alpha(Theme.colors.textTertiary, 0.18)

        Column {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 10

            Item {
                width: parent.width
                height: 26
                DiagonalGradientBox {
                    id: badgeBox
                    width: badgeRow.implicitWidth + 16
                    height: 26
                    radius: 8
                    colors: card.isDua ? ["#4CAF50", "#2E7D32"] : [card.accent, Qt.darker(card.accent, 1.3)]
                    Row {
                        id: badgeRow
                        anchors.centerIn: parent
                        spacing: 4
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: card.kind === "hadith" ? "book" : "menu_book"
                            size: 14
                            color: "white"
                        }
                        AppText {
                            objectName: card.objectName + "Badge"
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.badge
                            style: AppTypography.base(600, 12)
                            color: "white"
                        }
                    }
                }
                Rectangle {
                    visible: card.chip.length > 0
                    anchors.right: parent.right
                    height: 26
                    width: chipText.implicitWidth + 16
                    radius: 8
                    readonly property color tint: card.chipColor.valid ? card.chipColor : card.accent
                    color: card.isDua ? "transparent" : Qt.alpha(tint, 0.15)
                    AppText {
                        id: chipText
                        objectName: card.objectName + "Chip"
                        anchors.centerIn: parent
                        text: card.chip
                        textFormat: Text.PlainText
                        style: AppTypography.base(600, 12)
                        color: card.isDua ? Theme.colors.textSecondary : parent.tint
                    }
                }
            }
            Rectangle {
                visible: card.arabic.length > 0
                width: parent.width
                height: visible ? arabicText.height + 16 : 0
                radius: 10
                color: Qt.alpha(card.accent, 0.06)
                Text {
                    id: arabicText
                    objectName: card.objectName + "Arabic"
                    x: 10
                    y: 8
                    width: parent.width - 20
                    text: card.arabic
                    textFormat: Text.PlainText
                    font.family: AppFonts.quran
                    font.pixelSize: 20
                    // Lines 1.8 times the size apart, or the face's own line
                    // where that is taller: a proportional height would
                    // multiply the face's (far taller) line and leave a band
                    // of empty tint under the verse.
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.max(1.8 * font.pixelSize, arabicMetrics.height)
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.Wrap
                    // Two lines at most; a long press shows a longer verse whole.
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.colors.textPrimary
                    Controls.ToolTip.text: card.arabic
                    Controls.ToolTip.timeout: 5000
                    FontMetrics {
                        id: arabicMetrics
                        font: arabicText.font
                    }
                    TapHandler {
                        enabled: arabicText.truncated
                        onLongPressed: arabicText.Controls.ToolTip.visible = true
                    }
                }
            }
            AppText {
                objectName: card.objectName + "Subtitle"
                visible: text.length > 0
                width: parent.width
                elide: Text.ElideRight
                text: card.subtitle
                textFormat: Text.PlainText
                style: AppTypography.base(600, 13)
                color: card.isDua ? "#4CAF50" : card.accent
            }
            Text {
                objectName: card.objectName + "Excerpt"
                visible: card.excerpt.length > 0
                width: parent.width
                // Rich text built from escaped pieces: only the match's span
                // is markup. Rich text neither elides nor stops at a line
                // count, and its implicit height leaves out the last line's
                // share of the line height: the box takes every line the
                // (bounded) excerpt has, at the user's text size.
                height: contentHeight
                // Lines one and a half times the size apart, as the kit's
                // texts; a proportional height would multiply the face's
                // own (already taller) line.
                lineHeightMode: Text.FixedHeight
                lineHeight: 1.5 * font.pixelSize
                textFormat: Text.RichText
                text: card.excerpt
                wrapMode: Text.Wrap
                font.family: AppFonts.poppins
                font.pixelSize: Math.round(14 * KitTextScale.scale)
                font.italic: card.italic
                color: Theme.colors.textSecondary
            }
            Row {
                visible: card.footer.length > 0
                anchors.right: parent.right
                spacing: 4
                AppText {
                    objectName: card.objectName + "Footer"
                    text: card.footer
                    style: AppTypography.base(600, 13)
                    color: card.accent
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_forward"
                    size: 14
                    color: card.accent
                }
            }
        }
        TapHandler { onTapped: card.tapped(card.index) }
    }
}
