import QtQuick
import Miqvera

// How to put a widget on the home screen, in three numbered steps.
AppCard {
    id: root
    objectName: "widgetInstructions"

    implicitHeight: column.height + 2 * padding

    Column {
        id: column
        width: parent.width
        spacing: 14
        Row {
            spacing: 10
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "touch_app_outlined"
                size: 22
                color: Theme.colors.primary
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: "How to add widgets"
                style: AppTypography.base(600, 16)
                color: Theme.colors.textPrimary
            }
        }
        Repeater {
            model: ["Long-press an empty area of your home screen",
                    "Tap \"Widgets\" in the menu",
                    "Find Miqvera and drag a widget over"]
            Row {
                required property int index
                required property string modelData
                width: column.width
                spacing: 12
                Rectangle {
                    width: 26
                    height: 26
                    radius: 13
                    color: AppColors.withOpacity(Theme.colors.primary, 0.12)
                    AppText {
                        anchors.centerIn: parent
                        text: index + 1
                        style: AppTypography.base(700, 12)
                        color: Theme.colors.primary
                    }
                }
                AppText {
                    objectName: "instructionStep" + (index + 1)
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 38
                    wrapMode: Text.Wrap
                    text: modelData
                    style: AppTypography.base(400, 14)
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
}
