import QtQuick
import Miqvera

// One word's card: the word large in its rule's colour, "Listen", the
// rule's badge, the meaning and the verse key. The card sets all its colours
// from its model; the theme's dark flag is handed to it.
Item {
    id: root
    objectName: "quranWordDetailSheet"

    property WordDetailCard card

    implicitHeight: body.height + 48 + PhoneSystem.safeBottom

    Binding {
        target: root.card
        property: "dark"
        value: Theme.dark
        when: root.card !== null
    }
    Binding {
        target: root.card
        property: "primary"
        value: Theme.colors.primary
        when: root.card !== null
    }

    Rectangle {
        objectName: "quranWordDetailCard"
        x: 12
        width: parent.width - 24
        height: body.height + 40
        radius: 24
        color: root.card ? root.card.cardColor : "white"

        Column {
            id: body
            y: 12
            width: parent.width - 40
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: Qt.alpha(root.card && root.card.dark ? "white" : "black", 0.2)
            }
            Text {
                objectName: "quranWordDetailText"
                width: parent.width
                text: root.card ? root.card.displayText : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.family: AppFonts.quran
                font.pixelSize: 48
                lineHeightMode: Text.FixedHeight
                lineHeight: 72
                color: root.card ? root.card.glyphColor : "black"
            }
            Rectangle {
                objectName: "quranWordListen"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.card ? root.card.canListen : false
                width: listenRow.width + 28
                height: 34
                radius: 20
                color: Qt.alpha(Theme.colors.primary, 0.1)
                Accessible.role: Accessible.Button
                Accessible.name: "Listen"
                Accessible.onPressAction: root.card.listen()
                Row {
                    id: listenRow
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "volume_up"
                        size: 16
                        color: Theme.colors.primary
                    }
                    QuranText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Listen"
                        size: 12
                        weight: 600
                        color: Theme.colors.primary
                    }
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.card.listen()
                }
            }
            Rectangle {
                objectName: "quranWordRuleBadge"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.card ? root.card.showBadge : false
                width: ruleLabel.implicitWidth + 28
                height: 30
                radius: 20
                color: root.card ? root.card.badgeFill : "transparent"
                QuranText {
                    id: ruleLabel
                    objectName: "quranWordRuleName"
                    anchors.centerIn: parent
                    text: root.card ? root.card.ruleName : ""
                    size: 12
                    weight: 600
                    color: root.card ? root.card.badgeLabelColor : "black"
                }
            }
            QuranText {
                objectName: "quranWordMeaning"
                width: parent.width
                visible: root.card ? root.card.showTranslation : false
                text: root.card ? root.card.translation : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
                size: 18
                weight: 600
                color: root.card ? root.card.translationColor : "black"
            }
            QuranText {
                objectName: "quranWordVerseKey"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.card ? root.card.verseKey : ""
                size: 12
                weight: 500
                color: Theme.colors.primary
            }
        }
    }
}
