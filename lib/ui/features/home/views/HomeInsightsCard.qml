import QtQuick
import Miqvera

// Four short observations from the last weeks.
AppCard {
    id: root

    property var rows: []

    Column {
        width: parent.width
        spacing: 14

        Row {
            spacing: 8
            AppIcon {
                name: "insights"
                size: 18
                color: Theme.colors.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                text: "Insights"
                style: AppTypography.base(700, 16)
                color: Theme.colors.textPrimary
            }
        }
        Repeater {
            model: root.rows
            delegate: Row {
                id: insight
                required property var modelData
                width: parent.width
                spacing: 12
                Rectangle {
                    width: 34
                    height: 34
                    radius: 10
                    color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.10)
                    AppIcon {
                        anchors.centerIn: parent
                        name: insight.modelData.icon
                        size: 18
                        color: Theme.colors.primary
                    }
                }
                Column {
                    width: parent.width - 46
                    anchors.verticalCenter: parent.verticalCenter
                    HomeCaps {
                        text: insight.modelData.label.toUpperCase()
                        size: 10
                    }
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: insight.modelData.sentence
                        style: AppTypography.base(500, 13)
                        color: Theme.colors.textPrimary
                    }
                }
            }
        }
    }
}
