import QtQuick
import Miqvera

// The five permissions the alerts need: the count over the row of badges,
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

        Row {
            id: entries
            width: parent.width
            Repeater {
                model: root.permissions
                Item {
                    id: entry
                    required property string key
                    required property string icon
                    required property string title
                    required property color stateColor
                    required property bool tappable

                    objectName: "permission_" + key
                    width: entries.width / 5
                    height: entryColumn.implicitHeight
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
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            text: entry.title
                            style: AppTypography.base(500, 11)
                            color: entry.stateColor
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
