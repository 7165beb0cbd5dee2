import QtQuick
import Miqvera

// A count in the gallery's header: the number over its label, on glass.
Rectangle {
    id: root

    property int value
    property string label

    implicitWidth: badgeRow.implicitWidth + 24
    implicitHeight: 34
    radius: 17
    color: Qt.rgba(1, 1, 1, 0.14)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.18)

    Row {
        id: badgeRow
        anchors.centerIn: parent
        spacing: 6
        AppText {
            objectName: root.objectName + "Value"
            text: root.value
            style: AppTypography.base(700, 15)
            color: "white"
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            style: AppTypography.base(500, 13)
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }
}
