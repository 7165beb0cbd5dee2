import QtQuick
import QtQuick.Controls
import Miqvera

// The ayahs of one topic: a spinner while they load, "Unable to load these
// ayat" with "Try again" when they cannot, else a header and one card per
// ayah (its words right to left with their meanings, its translation and
// the clip button). The model holds the state and texts.
Item {
    id: screen
    objectName: "quranTopicVersesScreen"

    property string title
    property var verseIds: []
    property QuranTopicVersesModel model: QuranTopicVersesModel {
        title: screen.title
        verseIds: screen.verseIds
    }

    Component.onCompleted: model.start()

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
                title: screen.model.title
                backAction: () => AppKit.goBack(screen)
            }

            AppSpinner {
                objectName: "quranTopicVersesSpinner"
                anchors.centerIn: parent
                visible: screen.model.status === QuranTopicVersesModel.Loading
            }

            Column {
                objectName: "quranTopicVersesError"
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 10
                visible: screen.model.status === QuranTopicVersesModel.Failed
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "menu_book"
                    size: 38
                    color: Theme.colors.textSecondary
                }
                QuranText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Unable to load these ayat"
                    size: 15
                    weight: 600
                    color: Theme.colors.textPrimary
                }
                Item {
                    objectName: "quranTopicVersesRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: retryLabel.implicitWidth + 32
                    height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: "Try again"
                    QuranText {
                        id: retryLabel
                        anchors.centerIn: parent
                        text: "Try again"
                        size: 14
                        weight: 600
                        color: Theme.colors.primary
                    }
                    TapHandler { onTapped: screen.model.retry() }
                }
            }

            ListView {
                id: list
                objectName: "quranTopicVersesList"
                visible: screen.model.status === QuranTopicVersesModel.Loaded
                anchors.top: header.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true
                model: screen.model.cards
                spacing: 12
                bottomMargin: 16
                boundsBehavior: Flickable.StopAtBounds

                header: Column {
                    x: 20
                    width: list.width - 40
                    bottomPadding: 12
                    spacing: 2
                    QuranText {
                        objectName: "quranTopicVersesHeader"
                        width: parent.width
                        text: screen.model.headerText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        size: 13
                        color: Theme.colors.textSecondary
                    }
                    QuranText {
                        width: parent.width
                        text: screen.model.headerHint
                        // A narrow phone takes the hint on two lines.
                        wrapMode: Text.Wrap
                        size: 11
                        weight: 400
                        color: Theme.colors.textTertiary
                    }
                }

                delegate: Item {
                    id: card
                    required property int index
                    required property string verseKey
                    required property string heading
                    required property var words
                    required property string translation
                    required property bool loading
                    required property bool playing
                    required property string buttonTooltip

                    objectName: "quranTopicAyah_" + verseKey
                    width: list.width
                    height: column.height + 32

                    Rectangle {
                        x: 16
                        width: parent.width - 32
                        height: parent.height
                        radius: 18
                        color: Theme.colors.backgroundCard
                        border.width: 1
                        border.color: Qt.alpha(Theme.colors.textTertiary, 0.12)
                    }
                    Column {
                        id: column
                        x: 32
                        y: 16
                        width: parent.width - 64
                        spacing: 12

                        Item {
                            width: parent.width
                            height: 36
                            QuranText {
                                objectName: "quranTopicAyahHeading"
                                anchors.left: parent.left
                                anchors.right: button.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: card.heading
                                textFormat: Text.PlainText
                                size: 12.5
                                weight: 600
                                color: Theme.colors.primary
                            }
                            Item {
                                id: button
                                objectName: "quranTopicAyahButton"
                                property string tooltip: card.buttonTooltip
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: 36
                                height: 36
                                Accessible.role: Accessible.Button
                                Accessible.name: card.buttonTooltip
                                AppSpinner {
                                    objectName: "quranTopicAyahSpinner"
                                    anchors.centerIn: parent
                                    visible: card.loading
                                    size: 21
                                    strokeWidth: 2
                                }
                                AppIcon {
                                    objectName: "quranTopicAyahIcon"
                                    anchors.centerIn: parent
                                    visible: !card.loading
                                    name: card.playing ? "stop_circle" : "play_circle"
                                    size: 28
                                    color: Theme.colors.primary
                                }
                                TapHandler { onTapped: screen.model.toggleVerseAudio(card.index) }
                                ToolTip.visible: hover.hovered
                                ToolTip.text: card.buttonTooltip
                                HoverHandler { id: hover }
                            }
                        }
                        Flow {
                            id: wordFlow
                            objectName: "quranTopicAyahWords"
                            width: parent.width
                            spacing: 12
                            layoutDirection: Qt.RightToLeft
                            Repeater {
                                model: card.words
                                Column {
                                    id: word
                                    required property var modelData
                                    width: Math.max(54, arabicWord.width, meaning.visible ? meaning.width : 0)
                                    bottomPadding: 6
                                    QuranArabicWord {
                                        id: arabicWord
                                        objectName: "quranTopicAyahArabic"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: word.modelData.arabic
                                        size: 27 * QuranKit.textScale
                                        // Its marks stay clear of the meaning below.
                                        fitsFace: true
                                        color: Theme.colors.textPrimary
                                    }
                                    Text {
                                        id: meaning
                                        objectName: "quranTopicAyahMeaning"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        // Never wider than the card: a long meaning is cut.
                                        width: Math.min(implicitWidth, wordFlow.width)
                                        visible: word.modelData.meaning.length > 0
                                        text: word.modelData.meaning
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignHCenter
                                        elide: Text.ElideRight
                                        font.family: AppFonts.poppins
                                        font.italic: true
                                        font.pixelSize: 10 * QuranKit.textScale
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: 10 * 1.25 * QuranKit.textScale
                                        color: Theme.colors.textSecondary
                                    }
                                }
                            }
                        }
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: Qt.alpha(Theme.colors.textTertiary, 0.16)
                        }
                        QuranText {
                            objectName: "quranTopicAyahTranslation"
                            width: parent.width
                            text: card.translation
                            textFormat: Text.PlainText
                            size: 13.5
                            lineHeight: 13.5 * 1.55
                            weight: 400
                            color: Theme.colors.textSecondary
                            wrapMode: Text.Wrap
                            elide: Text.ElideNone
                        }
                    }
                }
            }
        }
    }
}
