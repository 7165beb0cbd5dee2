import QtQuick
import Miqvera

// A juz or a page in the home's list: its title over its subtitle, and an
// optional icon at the end.
Item {
    id: root

    property var row
    property string trailingIcon
    signal tapped()

    // Taller when a larger text size wraps the name or its line.
    height: Math.max(64, words.implicitHeight + 16)
    Accessible.role: Accessible.Button
    Accessible.name: row.title

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.colors.textPrimary
        opacity: tap.pressed ? 0.06 : 0
    }
    Column {
        id: words
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.right: icon.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        QuranText {
            objectName: "quranListTileTitle"
            width: parent.width
            text: root.row.title
            size: 15
            lineHeight: 22
            weight: 600
            color: Theme.colors.textPrimary
            wrapMode: Text.Wrap
        }
        QuranText {
            width: parent.width
            visible: text.length > 0
            text: root.row.subtitle
            size: 12
            lineHeight: 18
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
        }
    }
    QuranIcon {
        id: icon
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.trailingIcon.length > 0
        width: visible ? size : 0
        name: root.trailingIcon
        size: 18
        color: Theme.colors.textSecondary
    }
    TapHandler {
        id: tap
        onTapped: root.tapped()
    }
}
