import QtQuick
import Miqvera

// One ayah of free recitation: its number, "Play ayah", the bookmark and
// the ayah tools (a dot when it has a note), the words right to left with
// their meanings under them, and the translation.
Rectangle {
    id: card

    required property int index
    required property string verseKey
    required property int verseNumber
    required property var words
    required property string translation
    required property bool active
    required property bool bookmarked
    required property bool hasNote
    property FreeRecitationModel recitation
    property var quranPalette

    objectName: "freeRecitationCard_" + verseKey
    height: content.implicitHeight + 32
    radius: 22
    color: active ? card.quranPalette.tint : card.quranPalette.colors.backgroundCard
    border.width: active ? 1.5 : 1
    border.color: active ? card.quranPalette.colors.primary : card.quranPalette.border
    Behavior on color { ColorAnimation { duration: 220 } }
    Behavior on border.color { ColorAnimation { duration: 220 } }

    Column {
        id: content
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        Item {
            width: content.width
            height: 36

            Rectangle {
                objectName: "freeRecitationAyahBadge"
                anchors.verticalCenter: parent.verticalCenter
                width: 34
                height: 34
                radius: 17
                color: Qt.alpha(card.quranPalette.accent, 0.12)
                QuranText {
                    anchors.centerIn: parent
                    text: card.verseNumber
                    size: 12
                    weight: 600
                    color: card.quranPalette.accent
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Item {
                    objectName: "freeRecitationPlayAyah"
                    width: 36
                    height: 36
                    Accessible.role: Accessible.Button
                    Accessible.name: "Play ayah"
                    AppIcon {
                        anchors.centerIn: parent
                        name: "play_circle_outline"
                        size: 22
                        color: card.quranPalette.colors.textSecondary
                    }
                    TapHandler { onTapped: card.recitation.playVerse(card.index) }
                }
                QuranIconButton {
                    objectName: "freeRecitationBookmark"
                    icon: "bookmark"
                    boxSize: 36
                    tooltip: card.bookmarked ? "Remove bookmark" : "Bookmark ayah"
                    iconColor: card.bookmarked ? card.quranPalette.colors.primary : card.quranPalette.colors.textSecondary
                    selected: card.bookmarked
                    action: () => card.recitation.toggleBookmark(card.index)
                }
                Item {
                    width: 36
                    height: 36
                    QuranIconButton {
                        objectName: "freeRecitationAyahActions"
                        anchors.fill: parent
                        icon: "more"
                        boxSize: 36
                        tooltip: "Ayah actions"
                        action: () => card.recitation.showAyahActions(card.index)
                    }
                    Rectangle {
                        objectName: "freeRecitationNoteDot"
                        visible: card.hasNote
                        x: parent.width - 11
                        y: 5
                        width: 7
                        height: 7
                        radius: 3.5
                        color: card.quranPalette.colors.primary
                    }
                }
            }
        }

        Flow {
            id: wordFlow
            objectName: "freeRecitationWords"
            width: content.width
            layoutDirection: Qt.RightToLeft
            spacing: 10

            Repeater {
                model: card.words
                Column {
                    id: column
                    required property var modelData
                    spacing: 2
                    QuranArabicWord {
                        id: arabic
                        objectName: "freeRecitationArabic"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: column.modelData.text
                        size: card.recitation ? card.recitation.arabicFontSize : 31
                        fitsFace: true
                        color: card.active ? card.quranPalette.accent : card.quranPalette.colors.textPrimary
                    }
                    QuranText {
                        objectName: "freeRecitationMeaning"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: column.modelData.meaning.length > 0
                        width: Math.min(implicitWidth, Math.max(arabic.implicitWidth, 72))
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        elide: Text.ElideNone
                        text: column.modelData.meaning
                        size: 9
                        weight: 400
                        color: card.quranPalette.colors.textTertiary
                    }
                }
            }
        }

        Rectangle {
            visible: card.translation.length > 0
            width: content.width
            height: 1
            color: card.quranPalette.border
        }
        QuranText {
            objectName: "freeRecitationTranslation"
            visible: card.translation.length > 0
            width: content.width
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            text: card.translation
            size: 13
            lineHeight: 20
            weight: 400
            color: card.quranPalette.colors.textSecondary
        }
    }
}
