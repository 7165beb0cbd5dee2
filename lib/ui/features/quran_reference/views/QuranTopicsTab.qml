import QtQuick
import QtQuick.Controls
import Miqvera

// The Topics tab: a spinner until the tree is there, then the search field
// and one row per visible topic, the rows of a top-level topic on one card.
Item {
    id: root

    property QuranReferenceModel model

    AppSpinner {
        objectName: "quranTopicsSpinner"
        anchors.centerIn: parent
        visible: !root.model.topicsReady
    }

    TextField {
        id: search
        objectName: "quranTopicSearch"
        visible: root.model.topicsReady
        x: 16
        y: 12
        width: parent.width - 32
        text: root.model.searchText
        placeholderText: root.model.searchHint
        inputMethodHints: Qt.ImhNoPredictiveText
        color: Theme.colors.textPrimary
        placeholderTextColor: Theme.colors.textTertiary
        font.family: AppFonts.poppins
        font.pixelSize: 14 * QuranKit.textScale
        leftPadding: 44
        rightPadding: 14
        topPadding: 12
        bottomPadding: 12
        background: Rectangle {
            radius: 14
            color: Theme.colors.backgroundCard
        }
        onTextEdited: root.model.searchText = text
        AppIcon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: Theme.colors.textSecondary
        }
    }

    ListView {
        id: list
        objectName: "quranTopicList"
        visible: root.model.topicsReady
        anchors.top: search.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: root.model.topicRows
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds

        delegate: Item {
            id: row
            required property int index
            required property var topicId
            required property string name
            required property bool isRoot
            required property bool expandable
            required property bool expanded
            required property string countText
            required property bool rowEnabled
            required property int indent
            required property int nameWeight
            required property real nameSize
            required property bool lastInCard

            objectName: "quranTopicRow_" + topicId
            width: list.width
            // A top-level topic opens a card; its rows below it share it.
            height: content.height + (isRoot ? 10 : 0)
            Accessible.role: Accessible.Button
            Accessible.name: name

            // One rounded card around a top-level topic's rows: each row
            // draws its slice, rounded only where the card begins or ends.
            Item {
                x: 16
                y: row.isRoot ? 10 : 0
                width: parent.width - 32
                height: content.height
                clip: true
                Rectangle {
                    y: row.isRoot ? 0 : -14
                    width: parent.width
                    height: parent.height + (row.isRoot ? 0 : 14) + (row.lastInCard ? 0 : 14)
                    radius: 12
                    color: Theme.colors.backgroundCard
                }
            }
            Item {
                id: content
                opacity: row.rowEnabled ? 1 : 0.45
                y: row.isRoot ? 10 : 0
                x: 16
                width: parent.width - 32
                height: Math.max(56, texts.implicitHeight + 20)

                Column {
                    id: texts
                    anchors.left: parent.left
                    anchors.leftMargin: row.indent
                    anchors.right: trailing.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    QuranText {
                        objectName: "quranTopicName"
                        width: parent.width
                        text: row.name
                        textFormat: Text.PlainText
                        size: row.nameSize
                        weight: row.nameWeight
                        color: Theme.colors.textPrimary
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                    }
                    QuranText {
                        objectName: "quranTopicCount"
                        width: parent.width
                        text: row.countText
                        size: 11.5
                        color: Theme.colors.textTertiary
                    }
                }
                AppIcon {
                    id: trailing
                    objectName: "quranTopicChevron"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    size: 22
                    name: row.expandable ? (row.expanded ? "expand_less" : "expand_more") : "chevron_right"
                    color: row.expandable && row.expanded ? Theme.colors.primary : Theme.colors.textSecondary
                }
                TapHandler {
                    enabled: row.rowEnabled
                    onTapped: row.expandable ? root.model.toggleRow(row.index) : root.model.openRow(row.index)
                }
            }
        }
    }
}
