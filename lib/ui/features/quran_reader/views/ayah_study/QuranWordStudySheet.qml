import QtQuick
import QtQuick.Controls
import Miqvera

// The words of the ayah in focus with their meanings and a pronounce button,
// in a list 65 % of the window high. A tap on a word closes the sheet with
// its row, and the reader opens that word's card.
QuranStudySheetFrame {
    id: root
    objectName: "quranWordStudySheet"

    property WordStudyModel study

    implicitHeight: handleSpace + list.height + PhoneSystem.safeBottom + 12

    ListView {
        id: list
        objectName: "quranWordList"
        width: parent.width
        height: Math.round(Window.height * 0.65)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.study
        header: Column {
            width: list.width
            bottomPadding: 4
            Item {
                width: parent.width
                height: 44
                QuranText {
                    objectName: "quranWordStudyTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    text: root.study ? root.study.title : ""
                    size: 18
                    weight: 600
                    color: Theme.colors.textPrimary
                }
            }
            QuranText {
                objectName: "quranWordStudyNote"
                width: parent.width
                visible: text.length > 0
                text: root.study ? root.study.missingNote : ""
                size: 12
                color: Theme.colors.textSecondary
                wrapMode: Text.WordWrap
            }
        }
        delegate: Item {
            id: row
            required property int index
            required property string displayText
            required property string translation
            objectName: "quranWordRow_" + index
            width: list.width
            height: Math.max(64, words.height + 12)

            Item {
                objectName: "quranWordOpen_" + row.index
                anchors.left: parent.left
                anchors.right: play.left
                anchors.rightMargin: play.visible ? 8 : 0
                height: parent.height
                Accessible.role: Accessible.Button
                Accessible.name: row.translation.length > 0 ? row.translation : row.displayText
                Column {
                    id: words
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "quranWordText"
                        width: parent.width
                        text: row.displayText
                        textFormat: Text.PlainText
                        // Mirroring would turn the right edge into the left one.
                        horizontalAlignment: Text.AlignRight
                        font.family: AppFonts.quran
                        font.pixelSize: 28
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 56
                        color: Theme.colors.textPrimary
                    }
                    QuranText {
                        width: parent.width
                        text: row.translation
                        textFormat: Text.PlainText
                        size: 13
                        weight: 400
                        color: Theme.colors.textSecondary
                    }
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: PhoneNavigator.closeModalOf(root, row.index)
                }
            }
            Item {
                id: play
                objectName: "quranPronounceWord_" + row.index
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.study ? root.study.canPronounce : false
                width: visible ? 44 : 0
                height: 44
                Accessible.role: Accessible.Button
                Accessible.name: "Pronounce word"
                Accessible.onPressAction: root.study.pronounce(row.index)
                AppIcon {
                    anchors.centerIn: parent
                    name: "play_circle"
                    size: 28
                    color: Theme.colors.primary
                }
                HoverHandler { id: playHover }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.study.pronounce(row.index)
                }
                ToolTip.visible: playHover.hovered
                ToolTip.text: "Pronounce word"
                ToolTip.delay: 500
            }
        }
    }
}
