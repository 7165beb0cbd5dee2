import QtQuick
import Miqvera

// The top row of a Quran screen: back, the title (and subtitle) and an
// optional element at the end.
Item {
    id: root

    property string title
    property string subtitle
    // A function.
    property var backAction: null
    property Item trailing: null
    property bool large: false

    implicitHeight: Math.max(large ? 76 : 64, titleBlock.implicitHeight)
    height: implicitHeight

    QuranIconButton {
        id: back
        objectName: "quranHeaderBack"
        anchors.verticalCenter: parent.verticalCenter
        icon: "back"
        tooltip: "Back"
        boxSize: 44
        action: root.backAction
    }
    Column {
        id: titleBlock
        anchors.left: back.right
        anchors.leftMargin: 8
        anchors.right: trailingSlot.left
        anchors.rightMargin: trailingSlot.width > 0 ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        // Both wrap at a larger text size and the header grows with them.
        QuranText {
            objectName: "quranHeaderTitle"
            width: parent.width
            text: root.title
            size: root.large ? 24 : 18
            lineHeight: root.large ? 32 : 27
            weight: 600
            color: Theme.colors.textPrimary
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
        QuranText {
            objectName: "quranHeaderSubtitle"
            width: parent.width
            visible: root.subtitle.length > 0
            text: root.subtitle
            size: 12
            lineHeight: 18
            color: Theme.colors.textSecondary
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
        }
    }
    Item {
        id: trailingSlot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: root.trailing ? root.trailing.width : 0
        height: root.trailing ? root.trailing.height : 0
        children: root.trailing ? [root.trailing] : []
    }
}
