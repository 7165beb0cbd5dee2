import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// Before a search: the recent searches as chips (when there are any) and
// the suggestion tiles.
Flickable {
    id: root

    required property SearchResultsModel model
    property color accent: Theme.colors.primary

    clip: true
    contentHeight: column.height + 24 + PhoneSystem.safeBottom

    Column {
        id: column
        x: 16
        width: root.width - 32
        spacing: 12

        Item {
            objectName: "searchRecentHeader"
            visible: root.model.recentSearches.length > 0
            width: parent.width
            height: visible ? 28 : 0
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "history"
                    size: 18
                    color: Theme.colors.textSecondary
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Recent Searches"
                    style: AppTypography.base(600, 15)
                    color: Theme.colors.textPrimary
                }
            }
            AppText {
                objectName: "searchClearRecent"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Clear All"
                style: AppTypography.base(600, 13)
                color: root.accent
                Accessible.role: Accessible.Button
                TapHandler { onTapped: root.model.clearRecent() }
            }
        }
        Flow {
            id: recentFlow
            visible: root.model.recentSearches.length > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: root.model.recentSearches
                Rectangle {
                    id: recent
                    required property string modelData
                    required property int index
                    // The remove button keeps its own place at the end,
                    // however long the search; the text gives way to it.
                    readonly property real removeWidth: 30
                    objectName: "searchRecent" + index
                    width: Math.min(recentText.implicitWidth + 12 + removeWidth, recentFlow.width)
                    height: 34
                    radius: 17
                    color: Theme.colors.backgroundCard
                    border.width: 1
                    border.color: Qt.alpha(Theme.colors.textTertiary, 0.3)
                    AppText {
                        id: recentText
                        objectName: recent.objectName + "Text"
                        x: 12
                        width: recent.width - 12 - recent.removeWidth
                        anchors.verticalCenter: parent.verticalCenter
                        text: recent.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        style: AppTypography.base(500, 13)
                        color: Theme.colors.textPrimary
                        // The chip is as wide as the page at most: a long
                        // press shows a longer search whole.
                        Controls.ToolTip.text: recent.modelData
                        Controls.ToolTip.timeout: 5000
                        TapHandler {
                            onTapped: root.model.chooseRecent(recent.modelData)
                            onLongPressed: if (recentText.truncated) recentText.Controls.ToolTip.visible = true
                        }
                    }
                    Item {
                        objectName: recent.objectName + "Remove"
                        anchors.right: parent.right
                        width: recent.removeWidth
                        height: parent.height
                        Accessible.role: Accessible.Button
                        Accessible.name: "Remove " + recent.modelData
                        AppIcon {
                            anchors.centerIn: parent
                            anchors.horizontalCenterOffset: -3
                            name: "close"
                            size: 14
                            color: Theme.colors.textTertiary
                        }
                        TapHandler { onTapped: root.model.removeRecent(recent.modelData) }
                    }
                }
            }
        }
        AppText {
            text: "Try Searching For"
            style: AppTypography.base(600, 15)
            color: Theme.colors.textPrimary
        }
        Repeater {
            model: root.model.suggestions
            Rectangle {
                id: tile
                required property var modelData
                required property int index
                objectName: "searchSuggestion" + index
                width: column.width
                // Grows with its words at larger text sizes.
                height: Math.max(68, tileText.implicitHeight + 24)
                radius: 14
                color: Theme.colors.backgroundCard
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                Rectangle {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 42
                    height: 42
                    radius: 12
                    color: Qt.alpha(root.accent, 0.12)
                    AppIcon {
                        anchors.centerIn: parent
                        name: tile.modelData.icon
                        size: 22
                        color: root.accent
                    }
                }
                Column {
                    id: tileText
                    x: 66
                    anchors.verticalCenter: parent.verticalCenter
                    width: tile.width - 66 - 40
                    spacing: 2
                    AppText {
                        objectName: tile.objectName + "Title"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: tile.modelData.title
                        style: AppTypography.base(600, 15)
                        color: Theme.colors.textPrimary
                    }
                    AppText {
                        objectName: tile.objectName + "Subtitle"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: tile.modelData.subtitle
                        style: AppTypography.base(400, 12)
                        color: Theme.colors.textSecondary
                    }
                }
                AppIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_forward_ios"
                    size: 16
                    color: Theme.colors.textTertiary
                }
                TapHandler { onTapped: root.model.chooseSuggestion(tile.index) }
            }
        }
    }
}
