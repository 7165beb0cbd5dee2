import QtQuick
import Miqvera

// The focus view's middle: the ayah card, the translation, the word-study
// entry and the session's message.
Column {
    id: root

    property QuranFocusViewModel focusModel
    property color cardFill
    property color cardInk
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)

    spacing: 14

    Rectangle {
        objectName: "quranAyahCard"
        width: parent.width
        height: card.height + 32
        radius: 20
        color: root.cardFill

        Column {
            id: card
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8

            Item {
                width: parent.width
                height: 32
                QuranText {
                    objectName: "quranAyahLine"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.focusModel ? root.focusModel.ayahLine : ""
                    size: 10
                    weight: 600
                    color: root.cardInk
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Item {
                        objectName: "quranDailyGoalFlag"
                        width: 32
                        height: 32
                        Accessible.role: Accessible.Button
                        Accessible.name: "Daily reading goal"
                        Accessible.onPressAction: root.focusModel.dailyGoal()
                        AppIcon {
                            anchors.centerIn: parent
                            name: "flag_outlined"
                            size: 18
                            color: Theme.colors.textSecondary
                        }
                        TapHandler { onTapped: root.focusModel.dailyGoal() }
                    }
                    QuranIconButton {
                        objectName: "quranBookmarkAyah"
                        icon: "bookmark"
                        boxSize: 32
                        selected: root.focusModel ? root.focusModel.bookmarked : false
                        iconColor: selected ? Theme.colors.primary : root.cardInk
                        tooltip: root.focusModel ? root.focusModel.bookmarkTooltip : ""
                        action: () => root.focusModel.bookmark()
                    }
                }
            }

            Item {
                objectName: "quranArabicBox"
                width: parent.width
                height: Math.max(root.focusModel ? root.focusModel.arabicMinHeight : 112, arabic.height)
                Text {
                    id: arabic
                    objectName: "quranArabicText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    text: root.focusModel ? root.focusModel.arabicText : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    LayoutMirroring.enabled: true
                    font.family: AppFonts.quran
                    font.weight: Font.Normal
                    font.pixelSize: Math.round(root.focusModel ? root.focusModel.arabicSize : 32)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: root.focusModel ? root.focusModel.arabicLineHeight : 68
                    color: root.cardInk
                }
            }

            Item {
                width: parent.width
                height: 44
                Item {
                    objectName: "quranListenAyah"
                    anchors.left: parent.left
                    width: listenRow.width + 8
                    height: 44
                    Accessible.role: Accessible.Button
                    Accessible.name: "Listen to ayah"
                    Accessible.onPressAction: root.focusModel.listen()
                    Row {
                        id: listenRow
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        QuranIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "play"
                            size: 20
                            color: Theme.colors.primary
                        }
                        QuranText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Listen to ayah"
                            size: 12
                            color: Theme.colors.primary
                        }
                    }
                    TapHandler { onTapped: root.focusModel.listen() }
                }
                Row {
                    anchors.right: parent.right
                    QuranIconButton {
                        objectName: "quranRepeatAyah"
                        icon: "repeat"
                        boxSize: 44
                        iconColor: Theme.colors.primary
                        selected: root.focusModel ? root.focusModel.repeating : false
                        background: selected ? Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.12)
                                            : "transparent"
                        tooltip: root.focusModel ? root.focusModel.repeatTooltip : ""
                        action: () => root.focusModel.repeat()
                    }
                    QuranIconButton {
                        objectName: "quranAyahActions"
                        icon: "more"
                        boxSize: 44
                        iconColor: root.cardInk
                        tooltip: "Ayah actions"
                        action: () => root.focusModel.ayahActions()
                    }
                }
            }
        }
    }

    Column {
        objectName: "quranTranslationBlock"
        width: parent.width
        spacing: 6
        visible: root.focusModel ? root.focusModel.showTranslation : false

        QuranText {
            objectName: "quranTranslationLabel"
            width: parent.width
            text: root.focusModel ? root.focusModel.translationLabel : ""
            size: 10
            weight: 600
            color: Theme.colors.textTertiary
        }
        TextEdit {
            objectName: "quranTranslationText"
            width: parent.width
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: root.focusModel ? root.focusModel.translationText : ""
            font.family: AppFonts.poppins
            font.weight: Font.Normal
            font.pixelSize: (root.focusModel ? root.focusModel.translationSize : 17) * QuranKit.textScale
            color: Theme.colors.textPrimary
            selectionColor: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.3)
            selectedTextColor: Theme.colors.textPrimary
        }
    }

    Rectangle {
        objectName: "quranExploreWords"
        width: parent.width
        height: Math.max(44, exploreRow.implicitHeight + 16)
        radius: 12
        color: Theme.colors.backgroundCard
        visible: root.focusModel ? root.focusModel.showWordByWord : false
        Accessible.role: Accessible.Button
        Accessible.name: "Explore word by word"
        Accessible.onPressAction: root.focusModel.exploreWords()

        Row {
            id: exploreRow
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28
            spacing: 8
            QuranIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "book"
                size: 18
                color: Theme.colors.textSecondary
            }
            QuranText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 52
                text: "Explore word by word"
                size: 12
                color: Theme.colors.textSecondary
            }
            QuranIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "next"
                size: 16
                color: Theme.colors.textSecondary
            }
        }
        TapHandler { onTapped: root.focusModel.exploreWords() }
    }

    QuranText {
        objectName: "quranFocusStatus"
        width: parent.width
        visible: text.length > 0
        text: root.focusModel ? root.focusModel.statusMessage : ""
        wrapMode: Text.WordWrap
        elide: Text.ElideNone
        size: 12
        color: Theme.colors.error
    }
}
