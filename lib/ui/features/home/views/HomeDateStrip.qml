import QtQuick
import Miqvera

// The loaded days in a row: past days, today and up to seven after it. On
// the first loaded frame it jumps once so the most recent past day starts
// the row.
ListView {
    id: strip
    objectName: "homeDateStrip"

    property HomeScreenModel home

    height: 64
    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    // Only the days in sight are made: those past the edge would be drawn
    // under the clip, and walked by every frame, for nothing.
    cacheBuffer: 0
    boundsBehavior: Flickable.StopAtBounds
    model: strip.home ? strip.home.dateStrip : null

    delegate: Rectangle {
        id: cell
        required property int offset
        required property string weekday
        required property int day
        required property bool today
        required property bool selected

        objectName: "homeStripCell" + offset
        width: 52
        height: 64
        radius: 16
        color: selected ? Theme.colors.primary : Theme.colors.backgroundCard
        Behavior on color { ColorAnimation { duration: 200 } }

        Column {
            anchors.centerIn: parent
            spacing: 2
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.weekday
                font.family: AppFonts.poppins
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: cell.selected ? Theme.colors.onPrimary : Theme.colors.textTertiary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.day
                font.family: AppFonts.poppins
                font.pixelSize: 18
                font.weight: Font.Bold
                color: cell.selected ? Theme.colors.onPrimary : Theme.colors.textPrimary
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: cell.today
                width: 4
                height: 4
                radius: 2
                color: cell.selected ? Theme.colors.onPrimary : Theme.colors.primary
            }
        }
        TapHandler { onTapped: strip.home.selectOffset(cell.offset) }
    }

    function positionOnce() {
        if (!strip.home || count === 0 || width <= 0)
            return
        const target = strip.home.takeStripJump(Math.max(0, contentWidth - width))
        if (target >= 0)
            contentX = originX + target
    }
    onCountChanged: Qt.callLater(positionOnce)
    onWidthChanged: Qt.callLater(positionOnce)
    Component.onCompleted: Qt.callLater(positionOnce)
}
