import QtQuick
import Miqvera

// Up to three small cards under the prayers: sunrise and Maghrib, tonight's
// moon, and what comes up in the Hijri calendar. The cards are 108 high
// inside, or as high as the tallest one's texts need at a larger text size.
Row {
    id: root

    property TodayPresenter presenter
    readonly property var pal: Theme.desktopPalette
    readonly property real bodyHeight: {
        let tallest = 108
        // Read once: each read of `children` makes a new list of them, and
        // the height is worked out again as each card is made and sized.
        const cards = children
        for (let i = 0; i < cards.length; ++i) {
            if (cards[i].neededHeight !== undefined)
                tallest = Math.max(tallest, cards[i].neededHeight)
        }
        return Math.ceil(tallest)
    }

    spacing: 14
    height: repeater.count > 0 ? bodyHeight + 2 * 18 : 0

    Repeater {
        id: repeater
        model: root.presenter ? root.presenter.infoCards : null

        DesktopCard {
            id: card
            required property int index
            required property int kind
            required property string glyph
            required property string title
            required property var stats
            required property int moonDay
            required property string phaseName
            required property string moonDetail
            required property var entries

            readonly property real neededHeight: cardColumn.implicitHeight

            objectName: "infoCard" + index
            width: Math.max(0, (root.width - (repeater.count - 1) * root.spacing) / repeater.count)
            height: root.height
            padding: 18
            borderWidth: 1

            Column {
                id: cardColumn
                width: parent.width
                spacing: 12

                Row {
                    spacing: 8
                    GlyphIcon {
                        glyph: card.glyph
                        size: 15
                        duotone: true
                        color: root.pal.text3
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    AppText {
                        text: card.title
                        style: DesktopType.eyebrow()
                        color: root.pal.text3
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                Loader {
                    width: parent.width
                    sourceComponent: card.kind === 0 ? sunriseBody : card.kind === 1 ? moonBody : almanacBody
                }
            }

            Component {
                id: sunriseBody
                Flow {
                    spacing: 26
                    Repeater {
                        model: card.stats
                        Column {
                            required property var modelData
                            height: implicitHeight + 10
                            AppText {
                                text: modelData.value
                                style: DesktopType.numeral(24)
                                color: root.pal.text
                            }
                            AppText {
                                text: modelData.label
                                style: DesktopType.sans(11)
                                color: root.pal.text3
                            }
                        }
                    }
                }
            }

            Component {
                id: moonBody
                Row {
                    spacing: 14
                    MoonPhase {
                        day: card.moonDay
                        dark: root.pal.dark
                        size: 44
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, card.width - card.leftPadding - card.rightPadding - 58)
                        DesktopElidedText {
                            objectName: "moonPhaseName"
                            width: parent.width
                            text: card.phaseName
                            style: DesktopType.serif(22)
                            color: root.pal.text
                        }
                        DesktopElidedText {
                            objectName: "moonDetail"
                            width: parent.width
                            text: card.moonDetail
                            style: DesktopType.sans(11)
                            color: root.pal.text3
                        }
                    }
                }
            }

            Component {
                id: almanacBody
                Column {
                    spacing: 6
                    Repeater {
                        model: card.entries
                        Item {
                            required property var modelData
                            width: card.width - card.leftPadding - card.rightPadding
                            height: Math.max(entryText.implicitHeight, entryChip.implicitHeight)
                            Column {
                                id: entryText
                                width: Math.max(0, parent.width - entryChip.width - 10)
                                DesktopElidedText {
                                    width: parent.width
                                    text: modelData.title
                                    style: DesktopType.sans(14, 500)
                                    color: root.pal.text
                                }
                                DesktopElidedText {
                                    width: parent.width
                                    text: modelData.dateText
                                    style: DesktopType.sans(11)
                                    color: root.pal.text3
                                }
                            }
                            DesktopChip {
                                id: entryChip
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                size: 11
                                label: modelData.chipText
                                background: root.pal.highlightSoft
                                foreground: root.pal.highlight
                            }
                        }
                    }
                }
            }
        }
    }
}
