import QtQuick
import Miqvera

// A surah in the home's list: its number badge, name and meaning line, and
// the Arabic name right to left in the Quran face. The whole row is one tap.
Item {
    id: root

    property var row
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    signal tapped()

    // Taller when a larger text size wraps the name or its line.
    height: Math.max(68, words.implicitHeight + 16)
    Accessible.role: Accessible.Button
    Accessible.name: row.name

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.colors.textPrimary
        opacity: tap.pressed ? 0.06 : 0
    }
    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 12
        color: root.palette.tint
        QuranText {
            anchors.centerIn: parent
            text: root.row.number
            size: 13
            lineHeight: 20
            weight: 600
            color: root.palette.accent
        }
    }
    Column {
        id: words
        anchors.left: badge.right
        anchors.leftMargin: 14
        anchors.right: arabic.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        QuranText {
            objectName: "quranSurahRowName"
            width: parent.width
            text: root.row.name
            size: 15
            lineHeight: 22
            weight: 600
            color: Theme.colors.textPrimary
            wrapMode: Text.Wrap
        }
        QuranText {
            width: parent.width
            text: root.row.detail
            size: 12
            lineHeight: 18
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
        }
    }
    Text {
        id: arabic
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.width * 0.35)
        text: root.row.arabicName
        textFormat: Text.PlainText
        font.family: AppFonts.quran
        font.pixelSize: 20 * QuranKit.textScale
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideLeft
        maximumLineCount: 1
        color: Theme.colors.textPrimary
    }
    TapHandler {
        id: tap
        onTapped: root.tapped()
    }
}
