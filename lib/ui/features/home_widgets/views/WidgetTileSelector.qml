import QtQuick
import Miqvera

// Choices as equal tiles in one row. Plain tiles (the themes) fill the chosen
// one with the primary colour; described tiles (the highlight styles) tint
// it and frame it in primary.
Row {
    id: root

    property WidgetConfigOptionListModel options
    property bool described: false

    spacing: 10
    Repeater {
        id: tiles
        model: root.options
        Item {
            id: tile
            required property int index
            required property string optionId
            required property string label
            required property string description
            required property string icon
            required property bool selected

            objectName: root.objectName + "_" + optionId
            width: (root.width - root.spacing * (root.options.count - 1)) / root.options.count
            // The row's tiles are as tall as the tallest needs.
            height: {
                let tallest = root.described ? 112 : 76
                for (let i = 0; i < tiles.count; ++i) {
                    const other = tiles.itemAt(i)
                    if (other)
                        tallest = Math.max(tallest, other.contentHeight + 20)
                }
                return tallest
            }
            readonly property real contentHeight: tileColumn.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: label
            Accessible.checked: selected

            Rectangle {
                anchors.fill: parent
                radius: 14
                color: {
                    if (root.described) {
                        if (tile.selected)
                            return AppColors.withOpacity(Theme.colors.primary, 0.1)
                        return Theme.isDarkMode ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0, 0, 0, 0.04)
                    }
                    return tile.selected ? Theme.colors.primary : "transparent"
                }
                border.width: root.described ? (tile.selected ? 1.5 : 0)
                                             : (tile.selected ? 0 : 1)
                border.color: root.described ? Theme.colors.primary
                                             : AppColors.withOpacity(Theme.colors.textTertiary, 0.3)
            }
            Column {
                id: tileColumn
                anchors.centerIn: parent
                width: parent.width - 16
                spacing: 6
                readonly property color ink: tile.selected ? (root.described ? Theme.colors.primary : Theme.colors.onPrimary)
                                                           : Theme.colors.textSecondary
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: tile.icon
                    size: 24
                    color: parent.ink
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: tile.label
                    style: AppTypography.base(600, 14)
                    color: parent.ink
                }
                AppText {
                    visible: root.described
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: tile.description
                    style: AppTypography.base(400, 11)
                    color: Theme.colors.textSecondary
                }
            }
            TapHandler { onTapped: root.options.choose(tile.index) }
        }
    }
}
