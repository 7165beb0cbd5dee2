import QtQuick
import Miqvera

// The phone held upright: the heading, a status card and an arrow turned
// toward the Qibla.
Item {
    id: root

    property QiblaModel model
    property color gold
    readonly property bool aligned: model.aligned

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 48
        spacing: 28

        QiblaDigitalHeader {
            anchors.horizontalCenter: parent.horizontalCenter
            model: root.model
        }

        Rectangle {
            objectName: "qiblaStatusCard"
            anchors.horizontalCenter: parent.horizontalCenter
            width: statusRow.implicitWidth + 40
            height: 52
            radius: 18
            color: Theme.colors.backgroundCard
            border.width: root.aligned ? 1.5 : 0
            border.color: Qt.alpha(root.gold, 0.4)
            Row {
                id: statusRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.aligned ? "check_circle" : "mosque"
                    size: 22
                    color: root.aligned ? root.gold : Theme.colors.textSecondary
                }
                AppText {
                    objectName: "qiblaStatusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.aligned ? "Facing Qibla" : "Point device toward Qibla"
                    style: AppTypography.base(600, 15)
                    color: root.aligned ? root.gold : Theme.colors.textSecondary
                }
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            AppIcon {
                objectName: "qiblaArrow"
                anchors.horizontalCenter: parent.horizontalCenter
                name: "navigation"
                size: 120
                rotation: root.model.dialRotation
                color: root.aligned ? root.gold : Theme.colors.primary
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Qibla"
                style: AppTypography.base(500, 14)
                color: Theme.colors.textTertiary
            }
        }
    }
}
