import QtQuick
import Miqvera

// The dark frame of the mushaf's sheets: the drag handle, a title and the
// rows below, at most 60 % of the window high.
Rectangle {
    id: root
    property string title
    property color handleColor: Qt.alpha("white", 0.24)
    property real titleSize: 15
    property int titleWeight: 600
    default property alias rows: column.data
    readonly property real windowHeight: parent && parent.parent ? parent.parent.height : 844

    implicitHeight: Math.min(windowHeight * 0.6, column.implicitHeight + 64 + PhoneSystem.safeBottom)
    radius: 24
    color: "#161922"
    // Square bottom corners under the rounded top.
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.radius
        color: root.color
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 40
        height: 4
        radius: 2
        color: root.handleColor
    }
    QuranText {
        id: heading
        x: 20
        y: 26
        visible: text.length > 0
        text: root.title
        size: root.titleSize
        weight: root.titleWeight
        color: "white"
    }
    Flickable {
        anchors.top: heading.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: PhoneSystem.safeBottom + 12
        x: 12
        width: parent.width - 24
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: parent.width
            spacing: 4
        }
    }
}
