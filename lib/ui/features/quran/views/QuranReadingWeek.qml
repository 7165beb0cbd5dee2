import QtQuick
import Miqvera

// The last seven days, oldest first: a tinted cell with a check where the
// day's goal was reached; today's cell has a border either way.
Column {
    id: root

    property var week
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)

    spacing: 10

    Item {
        width: parent.width
        height: 20
        QuranText {
            anchors.verticalCenter: parent.verticalCenter
            text: "YOUR READING WEEK"
            size: 11
            lineHeight: 16
            weight: 600
            color: Theme.colors.textSecondary
        }
        QuranText {
            objectName: "quranWeekCompleted"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.week.completedLine
            size: 11
            lineHeight: 16
            weight: 600
            color: root.palette.accent
        }
    }
    Row {
        width: parent.width
        spacing: 6
        Repeater {
            model: root.week.days
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "quranWeekDay" + index
                width: (root.width - 36) / 7
                height: 44
                radius: 12
                color: modelData.goalReached ? root.palette.tint : "transparent"
                border.width: modelData.today ? 1 : 0
                border.color: Theme.colors.primaryLight
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label
                Row {
                    anchors.centerIn: parent
                    spacing: 2
                    QuranText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.letter
                        size: 12
                        lineHeight: 18
                        weight: 600
                        color: modelData.today ? Theme.colors.textPrimary : Theme.colors.textSecondary
                    }
                    QuranIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: modelData.goalReached
                        name: "check"
                        size: 12
                        color: root.palette.accent
                    }
                }
            }
        }
    }
}
