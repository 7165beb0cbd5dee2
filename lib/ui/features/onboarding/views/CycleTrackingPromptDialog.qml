import QtQuick
import Miqvera

// Asks a sister whether to track her cycle: "Enable" answers true, "Not now" false.
Item {
    id: root
    objectName: "cycleTrackingPrompt"

    implicitWidth: (parent && parent.parent ? parent.parent.width : 390) - 48
    implicitHeight: panel.height

    OnbDialogPanel {
        id: panel
        width: parent.width
        height: column.height + 44

        Column {
            id: column
            x: 22
            y: 22
            width: parent.width - 44

            Row {
                spacing: 12
                OnbIconBox {
                    icon: "favorite_border"
                    size: 42
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Cycle Tracking"
                    style: AppTypography.base(600, 19)
                    color: "white"
                }
            }
            Item { width: 1; height: 16 }
            AppText {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Would you like to enable menstrual cycle tracking?"
                style: AppTypography.base(400, 15, 1.45)
                color: "white"
            }
            Item { width: 1; height: 14 }
            OnbCard {
                width: parent.width
                height: benefits.height + 28
                Column {
                    id: benefits
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 11
                    Repeater {
                        model: [
                            { icon: "pause_circle_outline", text: "Prayer streaks freeze during your cycle" },
                            { icon: "lock_outline", text: "All data stays private on your device" },
                            { icon: "edit_calendar_outlined", text: "Adjust cycle dates anytime" }
                        ]
                        Row {
                            required property var modelData
                            width: benefits.width
                            spacing: 10
                            AppIcon {
                                name: modelData.icon
                                size: 16
                                color: Qt.rgba(1, 1, 1, 0.85)
                            }
                            AppText {
                                width: parent.width - 26
                                wrapMode: Text.Wrap
                                text: modelData.text
                                style: AppTypography.base(400, 13)
                                color: Qt.rgba(1, 1, 1, 0.88)
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 12 }
            AppText {
                width: parent.width
                wrapMode: Text.Wrap
                text: "You can enable or disable this later in Settings."
                style: AppTypography.base(400, 12)
                font.italic: true
                color: Qt.rgba(1, 1, 1, 0.60)
            }
            Item { width: 1; height: 18 }
            Row {
                anchors.right: parent.right
                spacing: 8
                OnbDialogDismiss {
                    objectName: "cycleNotNow"
                    label: "Not now"
                    onClicked: PhoneNavigator.closeModalOf(root, false)
                }
                OnbDialogConfirm {
                    objectName: "cycleEnable"
                    label: "Enable"
                    onClicked: PhoneNavigator.closeModalOf(root, true)
                }
            }
        }
    }
}
