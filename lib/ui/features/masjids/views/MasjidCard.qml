import QtQuick
import Miqvera

// One mosque: its icon, name, address and tag, and at the end its distance
// over the "Go" button. A tap on the card opens its details; "Go" only
// asks for directions.
Item {
    id: card

    property var row
    signal opened()
    signal go()

    height: Math.max(88, texts.height + 28)
    Accessible.role: Accessible.Button
    Accessible.name: row ? row.name : ""

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Theme.colors.backgroundCard
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Theme.colors.primary
        opacity: cardArea.pressed ? 0.06 : 0
    }
    MouseArea {
        id: cardArea
        anchors.fill: parent
        onClicked: card.opened()
    }

    Rectangle {
        id: badge
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        radius: 14
        color: Qt.alpha(Theme.colors.primary, 0.1)
        AppIcon {
            anchors.centerIn: parent
            name: "mosque"
            size: 26
            color: Theme.colors.primary
        }
    }

    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: side.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppText {
            objectName: card.objectName + "Name"
            width: parent.width
            wrapMode: Text.Wrap
            text: card.row ? card.row.name : ""
            style: AppTypography.base(600, 15)
            color: Theme.colors.textPrimary
        }
        AppText {
            width: parent.width
            wrapMode: Text.Wrap
            text: card.row ? card.row.address : ""
            style: AppTypography.base(400, 13)
            color: Theme.colors.textSecondary
        }
        // The tags row takes no room without a tag.
        Flow {
            width: parent.width
            spacing: 6
            visible: card.row && card.row.accessibleTag
            Rectangle {
                objectName: card.objectName + "Tag"
                width: tagText.implicitWidth + 14
                height: tagText.implicitHeight + 6
                radius: 8
                color: Qt.alpha(Theme.colors.primary, 0.1)
                AppText {
                    id: tagText
                    anchors.centerIn: parent
                    text: "♿ Accessible"
                    style: AppTypography.base(600, 11)
                    color: Theme.colors.primary
                }
            }
        }
    }

    Column {
        id: side
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Rectangle {
            anchors.right: parent.right
            width: distanceText.implicitWidth + 16
            height: distanceText.implicitHeight + 6
            radius: 10
            color: Qt.alpha(Theme.colors.primary, 0.1)
            AppText {
                id: distanceText
                objectName: card.objectName + "Distance"
                anchors.centerIn: parent
                text: card.row ? card.row.distance : ""
                style: AppTypography.base(600, 12)
                color: Theme.colors.primary
            }
        }
        Rectangle {
            objectName: card.objectName + "Go"
            anchors.right: parent.right
            width: goRow.implicitWidth + 20
            height: Math.max(30, goRow.implicitHeight + 8)
            radius: 10
            color: Theme.colors.primary
            Accessible.role: Accessible.Button
            Accessible.name: "Go"
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: "white"
                opacity: goArea.pressed ? 0.18 : 0
            }
            Row {
                id: goRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "directions"
                    size: 16
                    color: Theme.colors.onPrimary
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Go"
                    style: AppTypography.base(600, 13)
                    color: Theme.colors.onPrimary
                }
            }
            MouseArea {
                id: goArea
                anchors.fill: parent
                onClicked: card.go()
            }
        }
    }
}
