import QtQuick
import Miqvera

// The permissions the alerts need: the count over the row of badges,
// green when granted, amber (and tappable) when not, and "Continue" while
// any is missing.
AppCard {
    id: root

    required property PermissionStatusListModel permissions
    signal requested(string key)
    signal requestAll()

    readonly property color _green: "#2E7D32"

    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: parent.width
        spacing: 18

        Row {
            width: parent.width
            spacing: 12
            SettingIconBox {
                objectName: "permissionShield"
                icon: root.permissions.allGranted ? "verified_user" : "shield"
                tint: root.permissions.allGranted ? root._green : Theme.colors.primary
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 52
                spacing: 2
                AppText {
                    width: parent.width
                    elide: Text.ElideRight
                    text: "App Permissions"
                    style: AppTypography.titleMedium
                    color: Theme.colors.textPrimary
                }
                AppText {
                    objectName: "permissionSummary"
                    width: parent.width
                    elide: Text.ElideRight
                    text: root.permissions.summary
                    style: AppTypography.bodySmall
                    color: Theme.colors.textSecondary
                }
            }
        }

        // One row of five while every title fits its fifth; otherwise
        // rows of three, each centred, so no title is cut.
        Item {
            id: entries
            objectName: "permissionEntries"
            readonly property int count: badges.count
            readonly property bool fitsOneRow: {
                let widest = 0
                for (let i = 0; i < badges.count; ++i) {
                    const badge = badges.itemAt(i)
                    if (badge)
                        widest = Math.max(widest, badge.titleWidth)
                }
                return widest <= width / Math.max(1, count) - 4
            }
            readonly property int columns: fitsOneRow ? Math.max(1, count) : 3
            readonly property real slot: width / columns
            readonly property real rowHeight: {
                let tallest = 0
                for (let i = 0; i < badges.count; ++i) {
                    const badge = badges.itemAt(i)
                    if (badge)
                        tallest = Math.max(tallest, badge.implicitHeight)
                }
                return tallest
            }
            readonly property int rows: Math.ceil(count / columns)
            width: parent.width
            height: rows * rowHeight + (rows - 1) * 14

            Repeater {
                id: badges
                model: root.permissions
                Item {
                    id: entry
                    required property int index
                    required property string key
                    required property string icon
                    required property string title
                    required property color stateColor
                    required property bool tappable

                    readonly property real titleWidth: titleText.implicitWidth
                    readonly property int row: Math.floor(index / entries.columns)
                    readonly property int inRow: Math.min(entries.columns, entries.count - row * entries.columns)

                    objectName: "permission_" + key
                    x: (entries.width - inRow * entries.slot) / 2 + (index % entries.columns) * entries.slot
                    y: row * (entries.rowHeight + 14)
                    width: entries.slot
                    height: entryColumn.implicitHeight
                    implicitHeight: entryColumn.implicitHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: title

                    Column {
                        id: entryColumn
                        width: parent.width
                        spacing: 6
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 44
                            height: 44
                            radius: 22
                            color: AppColors.withOpacity(entry.stateColor, entryTap.pressed ? 0.2 : 0.1)
                            AppIcon {
                                anchors.centerIn: parent
                                name: entry.icon
                                size: 22
                                color: entry.stateColor
                            }
                        }
                        AppText {
                            id: titleText
                            objectName: "permissionTitle_" + entry.key
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            // A long name ("Background Refresh") takes two lines.
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            text: entry.title
                            style: AppTypography.base(500, 11)
                            // The state's green and amber are fixed; on a
                            // dark card they are lifted until the words read.
                            color: AppColors.readableTint(entry.stateColor, Theme.colors.backgroundCard)
                        }
                    }
                    TapHandler {
                        id: entryTap
                        enabled: entry.tappable
                        onTapped: root.requested(entry.key)
                    }
                }
            }
        }

        OutlinedButton {
            objectName: "continueButton"
            visible: !root.permissions.allGranted
            width: parent.width
            label: "Continue"
            onPressed: root.requestAll()
        }
    }
}
