import QtQuick
import Miqvera

// Information only: how the building's height shifts sunrise and sunset.
AppCard {
    id: root

    property var rows: []

    Column {
        width: parent.width
        spacing: 10

        Row {
            spacing: 10
            AppIcon {
                name: "apartment"
                size: 22
                color: Theme.colors.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                AppText {
                    text: "Prayer Time Adjustment"
                    style: AppTypography.base(700, 15)
                    color: Theme.colors.textPrimary
                }
                AppText {
                    text: "For apartments - ACJU guidance"
                    style: AppTypography.base(500, 12)
                    color: Theme.colors.textSecondary
                }
            }
        }
        AppText {
            width: parent.width
            wrapMode: Text.Wrap
            text: "Higher floors see sunrise and sunset a little earlier - these offsets correct for that."
            style: AppTypography.base(400, 12)
            color: Theme.colors.textSecondary
        }
        Repeater {
            model: root.rows
            delegate: Rectangle {
                id: box
                required property var modelData
                width: parent.width
                height: boxColumn.height + 20
                radius: 12
                color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.06)
                Column {
                    id: boxColumn
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 8
                    AppText {
                        text: box.modelData.heading
                        style: AppTypography.base(600, 12)
                        color: Theme.colors.textPrimary
                    }
                    Flow {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: box.modelData.offsets
                            delegate: Rectangle {
                                required property var modelData
                                width: chip.implicitWidth + 16
                                height: 24
                                radius: 12
                                color: Theme.colors.backgroundCard
                                AppText {
                                    id: chip
                                    anchors.centerIn: parent
                                    text: parent.modelData.name + " " + parent.modelData.minutes
                                    style: AppTypography.base(600, 11)
                                    color: Theme.colors.textSecondary
                                }
                            }
                        }
                    }
                }
            }
        }
        AppText {
            width: parent.width
            wrapMode: Text.Wrap
            text: "* Adjustments in minutes based on building height (ACJU)"
            style: AppTypography.base(400, 11)
            color: Theme.colors.textTertiary
        }
    }
}
