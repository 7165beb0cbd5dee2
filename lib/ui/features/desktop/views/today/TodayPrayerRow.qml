import QtQuick
import Miqvera

// The five prayer cards of the day, side by side, 12 apart: 142 high, or
// taller where a larger text size needs it.
Row {
    id: root

    property TodayPresenter presenter
    readonly property var pal: Theme.desktopPalette
    readonly property int count: presenter ? presenter.cards.rowCount() : 0

    spacing: 12
    // The height the row asks for.
    readonly property real cardHeight: {
        let tallest = 142
        // Read once: each read of `children` makes a new list of them, and
        // the height is worked out again as each card is made and sized.
        const cards = children
        for (let i = 0; i < cards.length; ++i) {
            if (cards[i].neededHeight !== undefined)
                tallest = Math.max(tallest, cards[i].neededHeight)
        }
        return Math.ceil(tallest)
    }

    Repeater {
        model: root.presenter ? root.presenter.cards : null

        Item {
            id: card
            required property int index
            required property string name
            required property string displayName
            required property string arabicName
            required property int cardState
            required property string chipLabel
            required property string chipGlyph
            required property bool chipDot
            required property string timeText
            required property string meridiem
            required property string accessibleLabel

            readonly property bool isNext: cardState === TodayCardState.Next
            readonly property bool isPassed: cardState === TodayCardState.Passed
            readonly property bool showSwatch: root.presenter.cardShowsSwatch(width)
            // The three parts stacked with the least room between them, and the padding.
            readonly property real neededHeight: topRow.height + middle.height + timeBox.height + 2 * minGap + 32
            readonly property real minGap: 6

            objectName: "prayerCard" + index
            width: Math.max(0, (root.width - 4 * root.spacing) / 5)
            height: root.height


            // Only the next prayer's card casts a shadow; the others make none.
            Loader {
                active: card.isNext
                anchors.fill: parent
                anchors.margins: -40
                sourceComponent: BlurredShadow {
                    margin: 40
                    radius: 16
                    blur: 30
                    offsetY: 10
                    spread: -6
                    color: Qt.rgba(root.pal.highlight.r, root.pal.highlight.g, root.pal.highlight.b, 0.18)
                }
            }
            // Sized by bindings, not anchors: anchors apply only once the card
            // is complete, after its texts were laid out at no width, and
            // each would be laid out again.
            DesktopCard {
                width: card.width
                height: card.height
                radius: 16
                padding: 16
                color: card.isNext ? root.pal.highlightSoft : root.pal.card
                borderColor: card.isNext ? root.pal.highlight : root.pal.line
                borderWidth: card.isNext ? 1.5 : 1

                Item {
                    width: parent.width
                    height: parent.height
                    Accessible.ignored: true

                    Item {
                        id: topRow
                        objectName: "cardTopRow"
                        width: parent.width
                        height: chip.implicitHeight
                        SkySwatch {
                            visible: card.showSwatch
                            name: card.name
                            size: 20
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        DesktopChip {
                            id: chip
                            objectName: "cardChip"
                            readonly property real room: card.showSwatch ? parent.width - 26 : parent.width
                            width: Math.min(implicitWidth, room)
                            x: card.showSwatch ? parent.width - width : 0
                            anchors.verticalCenter: parent.verticalCenter
                            size: 11
                            label: card.chipLabel
                            glyph: card.chipGlyph
                            dot: card.chipDot
                            background: card.isNext ? root.pal.highlight
                                      : card.cardState === TodayCardState.Upcoming ? root.pal.fill : root.pal.positiveSoft
                            foreground: card.isNext ? root.pal.onHighlight
                                      : card.cardState === TodayCardState.Upcoming ? root.pal.text2 : root.pal.positiveText
                        }
                    }

                    // Spread over the height: the top row first, the time last.
                    Column {
                        id: middle
                        y: topRow.height + Math.max(card.minGap,
                                                    (parent.height - topRow.height - height - timeBox.height) / 2)
                        width: parent.width
                        DesktopElidedText {
                            objectName: "cardName"
                            width: parent.width
                            text: card.displayName
                            style: DesktopType.sans(13, 500)
                            color: card.isPassed ? root.pal.text3 : root.pal.text2
                        }
                        DesktopElidedText {
                            objectName: "cardArabic"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: card.arabicName
                            style: DesktopType.arabic(15)
                            fitsFace: true
                            color: card.isNext ? root.pal.highlight : card.isPassed ? root.pal.text3 : root.pal.text2
                        }
                    }

                    Item {
                        id: timeBox
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: timeRow.height * timeRow.scale

                        Item {
                            id: timeRow
                            width: hm.implicitWidth + (meridiemText.text.length > 0 ? 4 + meridiemText.implicitWidth : 0)
                            height: hm.implicitHeight
                            scale: width > 0 ? Math.min(1, parent.width / width) : 1
                            transformOrigin: Item.TopLeft

                            AppText {
                                id: hm
                                objectName: "cardTime"
                                text: card.timeText
                                style: DesktopType.numeral(32)
                                color: card.isPassed ? root.pal.text3 : root.pal.text
                            }
                            AppText {
                                id: meridiemText
                                objectName: "cardMeridiem"
                                x: hm.implicitWidth + 4
                                y: hm.baselineOffset - baselineOffset
                                text: card.meridiem
                                style: DesktopType.sans(11, 500)
                                color: root.pal.text3
                            }
                        }
                    }
                }
            }
            // The cards are a list: Tab reaches each, Left and Right walk
            // them, and a screen reader reads the focused one.
            DesktopPressableBase {
                objectName: "prayerCardFocus"
                anchors.fill: parent
                arrowGroup: root
                arrowsAcross: true
                Accessible.role: Accessible.StaticText
                Accessible.name: card.accessibleLabel
                Accessible.focusable: true
                DesktopFocusRing { controlRadius: 16 }
            }
        }
    }
}
