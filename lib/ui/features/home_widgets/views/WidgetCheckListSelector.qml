import QtQuick
import Miqvera

// Choices as rows of one card: icon, label (and description), and a check
// on the chosen row, which shows its icon and label in primary.
AppCard {
    id: root

    property WidgetConfigOptionListModel options
    property bool described: false

    padding: 0
    implicitHeight: rows.height

    Column {
        id: rows
        width: parent.width
        Repeater {
            model: root.options
            Item {
                id: row
                required property int index
                required property string optionId
                required property string label
                required property string description
                required property string icon
                required property bool selected

                objectName: root.objectName + "_" + optionId
                width: rows.width
                height: Math.max(root.described ? 68 : 56, rowTexts.implicitHeight + 20)
                Accessible.role: Accessible.Button
                Accessible.name: label
                Accessible.checked: selected

                Rectangle {
                    id: iconBox
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    radius: 10
                    color: AppColors.withOpacity(row.selected ? Theme.colors.primary : Theme.colors.textTertiary, 0.1)
                    AppIcon {
                        anchors.centerIn: parent
                        name: row.icon
                        size: 20
                        color: row.selected ? Theme.colors.primary : Theme.colors.textSecondary
                    }
                }
                Column {
                    id: rowTexts
                    anchors.left: iconBox.right
                    anchors.leftMargin: 12
                    anchors.right: check.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    AppText {
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: row.label
                        style: AppTypography.base(600, 15)
                        color: row.selected ? Theme.colors.primary : Theme.colors.textPrimary
                    }
                    AppText {
                        visible: root.described
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: row.description
                        style: AppTypography.base(400, 12)
                        color: Theme.colors.textSecondary
                    }
                }
                AppIcon {
                    id: check
                    objectName: "optionCheck"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.selected
                    name: "check_circle"
                    size: 22
                    color: Theme.colors.primary
                }
                Rectangle {
                    visible: row.index < root.options.count - 1
                    x: 16
                    anchors.bottom: parent.bottom
                    width: parent.width - 32
                    height: 1
                    color: AppColors.withOpacity(Theme.colors.textTertiary, 0.15)
                }
                TapHandler { onTapped: root.options.choose(row.index) }
            }
        }
    }
}
