import QtQuick
import Miqvera

// One release: its build in a pill, its month, the "Latest" tag on the
// newest, and a chevron that turns up while the changes show below.
Item {
    id: root

    property var entry
    property bool latest: false
    property bool open: false

    signal tapped()

    implicitHeight: head.height + body.height
    Accessible.role: Accessible.Button
    Accessible.name: entry.build

    Rectangle {
        objectName: "cardFrame"
        anchors.fill: parent
        radius: 20
        color: Theme.colors.backgroundCard
        border.width: root.latest ? 1 : 0
        border.color: AppColors.withOpacity(Theme.colors.primary, 0.3)
        Behavior on border.width { NumberAnimation { duration: 200 } }
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.colors.primary
        opacity: tap.pressed ? 0.08 : 0
    }

    Item {
        id: head
        width: parent.width
        // The month beside the pill, or under it when a narrow card has no room.
        readonly property real monthRoom: (root.latest ? latestTag.x - 10 : chevron.x - 10) - (pill.x + pill.width + 12)
        readonly property bool stacked: monthText.implicitWidth > monthRoom
        height: stacked ? 20 + Math.max(pill.height + 6 + monthText.height, latestTag.height, 22) + 20
                        : 20 + Math.max(pill.height, monthText.height, latestTag.height, 22) + 20

        Rectangle {
            id: pill
            x: 20
            y: head.stacked ? 20 : (head.height - height) / 2
            width: buildText.implicitWidth + 24
            height: buildText.implicitHeight + 12
            radius: 10
            color: Theme.colors.primary
            AppText {
                id: buildText
                objectName: "buildPill"
                anchors.centerIn: parent
                text: root.entry.build
                style: AppTypography.base(600, 13)
                color: Theme.colors.onPrimary
            }
        }
        AppText {
            id: monthText
            objectName: "monthText"
            x: head.stacked ? pill.x : pill.x + pill.width + 12
            y: head.stacked ? pill.y + pill.height + 6 : (head.height - height) / 2
            width: head.stacked ? (root.latest ? latestTag.x - 10 : chevron.x - 10) - x
                                : Math.min(implicitWidth, head.monthRoom)
            wrapMode: Text.WordWrap
            text: root.entry.month
            style: AppTypography.base(400, 13)
            color: Theme.colors.textSecondary
        }
        Rectangle {
            id: latestTag
            objectName: "latestTag"
            visible: root.latest
            anchors.right: chevron.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: latestText.implicitWidth + 16
            height: latestText.implicitHeight + 6
            radius: 6
            color: AppColors.withOpacity(Theme.colors.primary, 0.1)
            AppText {
                id: latestText
                anchors.centerIn: parent
                text: "Latest"
                style: AppTypography.base(600, 11)
                color: Theme.colors.primary
            }
        }
        AppIcon {
            id: chevron
            objectName: "chevron"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            name: "keyboard_arrow_down"
            size: 22
            color: Theme.colors.textSecondary
            rotation: root.open ? 180 : 0
            Behavior on rotation { NumberAnimation { duration: 200 } }
        }
    }

    Item {
        id: body
        objectName: "changes"
        anchors.top: head.bottom
        width: parent.width
        clip: true
        height: root.open ? changes.height + 20 : 0
        opacity: root.open ? 1 : 0
        visible: opacity > 0
        Behavior on height { NumberAnimation { duration: 200 } }
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Column {
            id: changes
            x: 20
            width: parent.width - 40
            Rectangle {
                width: parent.width
                height: 1
                color: AppColors.withOpacity(Theme.colors.textTertiary, 0.1)
            }
            Item { width: 1; height: 14 }
            Repeater {
                model: root.entry.changes
                Item {
                    required property string modelData
                    width: changes.width
                    height: changeText.height + 8
                    Rectangle {
                        y: 7
                        width: 5
                        height: 5
                        radius: 2.5
                        color: Theme.colors.primary
                    }
                    AppText {
                        id: changeText
                        x: 15
                        width: parent.width - 15
                        wrapMode: Text.Wrap
                        text: modelData
                        style: AppTypography.base(400, 13, 1.5)
                        color: Theme.colors.textPrimary
                    }
                }
            }
        }
    }

    TapHandler {
        id: tap
        onTapped: root.tapped()
    }
}
