import QtQuick
import Miqvera

// The end of a reading session: today against the goal, this session's
// ayahs and time, the streak and the saved place. "Back to Quran" answers
// true; "Keep reading" and the header's back answer false.
Item {
    id: screen
    objectName: "quranSessionCompleteScreen"

    property var summary
    property QuranSessionCompleteModel model: QuranSessionCompleteModel { summary: screen.summary }
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)

    component Stat: Column {
        property string value
        property string label
        property color valueColor: Theme.colors.textPrimary
        spacing: 2
        // A third of the card is narrow: at a large text size the words
        // take a second line rather than being cut.
        QuranText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: parent.value
            size: 16
            lineHeight: 24
            weight: 600
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            color: parent.valueColor
        }
        QuranText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: parent.label
            size: 11
            lineHeight: 16
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            color: Theme.colors.textSecondary
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    QuranWidth {
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop
        anchors.bottomMargin: PhoneSystem.safeBottom

        Item {
            width: parent.width
            height: parent.height

            QuranHeader {
                id: header
                x: 12
                width: parent.width - 24
                title: "Session complete"
                backAction: () => screen.model.close(false)
            }

            Flickable {
                anchors.top: header.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                clip: true
                contentHeight: column.height + 32
                boundsBehavior: Flickable.DragAndOvershootBounds

                Column {
                    id: column
                    x: 20
                    y: 16
                    width: parent.width - 40
                    spacing: 20

                    Column {
                        width: parent.width
                        spacing: 14
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 72
                            height: 72
                            radius: 24
                            color: screen.palette.tint
                            QuranIcon {
                                anchors.centerIn: parent
                                name: "leaf"
                                size: 32
                                color: screen.palette.accent
                            }
                        }
                        QuranPill {
                            objectName: "quranSessionHeroPill"
                            anchors.horizontalCenter: parent.horizontalCenter
                            label: screen.model.heroPill
                        }
                        QuranText {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: "A little today.\nA lasting habit."
                            size: 24
                            lineHeight: 32
                            weight: 600
                            wrapMode: Text.Wrap
                            elide: Text.ElideNone
                            color: Theme.colors.textPrimary
                        }
                        QuranText {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: "You made space for the Quran today.\nReturn whenever you’re ready."
                            size: 13
                            lineHeight: 20
                            wrapMode: Text.Wrap
                            elide: Text.ElideNone
                            color: Theme.colors.textSecondary
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: card.height + 40
                        radius: 24
                        color: Theme.colors.backgroundCard
                        Column {
                            id: card
                            x: 20
                            y: 20
                            width: parent.width - 40
                            spacing: 14
                            Item {
                                width: parent.width
                                height: Math.max(28, countText.height, cardPill.height)
                                QuranText {
                                    id: countText
                                    objectName: "quranSessionCount"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, parent.width - cardPill.width - 12)
                                    wrapMode: Text.Wrap
                                    elide: Text.ElideNone
                                    text: screen.model.countLine
                                    size: 18
                                    lineHeight: 27
                                    weight: 600
                                    color: Theme.colors.textPrimary
                                }
                                QuranPill {
                                    id: cardPill
                                    objectName: "quranSessionCardPill"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    label: screen.model.cardPill
                                }
                            }
                            QuranProgressBar {
                                objectName: "quranSessionBar"
                                width: parent.width
                                value: screen.model.fill
                                color: screen.palette.accent
                            }
                            Row {
                                width: parent.width
                                Stat {
                                    objectName: "quranSessionAyahs"
                                    width: parent.width / 3
                                    value: screen.model.sessionAyahs
                                    label: "This session"
                                }
                                Stat {
                                    objectName: "quranSessionTime"
                                    width: parent.width / 3
                                    value: screen.model.timeText
                                    label: "Reading time"
                                }
                                Stat {
                                    objectName: "quranSessionStreak"
                                    width: parent.width / 3
                                    value: screen.model.streakText
                                    label: "Reading streak"
                                    valueColor: Theme.colors.accent
                                }
                            }
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: Math.max(76, placeText.height + 28)
                        radius: 20
                        color: screen.palette.tint
                        QuranIcon {
                            id: placeIcon
                            x: 18
                            anchors.verticalCenter: parent.verticalCenter
                            name: "bookmark"
                            size: 22
                            color: screen.palette.accent
                        }
                        Column {
                            id: placeText
                            anchors.left: placeIcon.right
                            anchors.leftMargin: 14
                            anchors.right: parent.right
                            anchors.rightMargin: 18
                            anchors.verticalCenter: parent.verticalCenter
                            QuranText {
                                width: parent.width
                                text: "Your place is saved"
                                size: 14
                                lineHeight: 22
                                weight: 600
                                wrapMode: Text.Wrap
                                elide: Text.ElideNone
                                color: Theme.colors.textPrimary
                            }
                            QuranText {
                                objectName: "quranSessionPlace"
                                width: parent.width
                                text: screen.model.placeLine
                                size: 12
                                lineHeight: 18
                                wrapMode: Text.Wrap
                                elide: Text.ElideNone
                                color: Theme.colors.textSecondary
                            }
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 8
                        QuranButton {
                            objectName: "quranBackToQuran"
                            width: parent.width
                            label: "Back to Quran"
                            onPressed: screen.model.close(true)
                        }
                        QuranButton {
                            objectName: "quranKeepReading"
                            width: parent.width
                            secondary: true
                            label: "Keep reading"
                            onPressed: screen.model.close(false)
                        }
                    }
                }
            }
        }
    }
}
