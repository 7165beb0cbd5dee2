import QtQuick
import Miqvera

// One month of the Hijri calendar: weekday labels and a cell per day with the
// Hijri day on it, a dot for its occasion. Scrolls when the window is too
// short for six rows.
Item {
    id: page

    required property HijriMonthGridModel grid
    required property real cellHeight
    signal dayTapped(int cell)

    readonly property real cellWidth: (width - 32) / 7

    AppSpinner {
        visible: page.grid !== null && !page.grid.loaded
        anchors.centerIn: parent
        size: 32
        strokeWidth: 2.5
        color: Theme.colors.primary
    }

    Flickable {
        objectName: "hijriMonthBody"
        visible: page.grid !== null && page.grid.loaded
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        contentHeight: column.height + 8
        interactive: contentHeight > height

        Column {
            id: column
            x: 16
            width: page.width - 32

            Row {
                Repeater {
                    model: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
                    delegate: AppText {
                        required property string modelData
                        width: page.cellWidth
                        height: 28
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: modelData
                        style: AppTypography.base(600, 12)
                        color: Theme.colors.textTertiary
                    }
                }
            }

            Grid {
                objectName: "hijriDayGrid"
                columns: 7
                Repeater {
                    model: page.grid
                    delegate: Item {
                        id: cell
                        objectName: "hijriCell"
                        required property int index
                        required property string label
                        required property int look
                        required property color eventColor
                        readonly property bool selected: look === HijriMonthGridModel.Selected
                        readonly property bool today: look === HijriMonthGridModel.Today

                        width: page.cellWidth
                        height: page.cellHeight
                        Rectangle {
                            visible: cell.look !== HijriMonthGridModel.Blank
                            anchors.fill: parent
                            anchors.margins: 3
                            radius: 12
                            color: cell.selected ? Theme.colors.primary : Theme.colors.backgroundCard
                            border.width: cell.selected ? 0
                                        : cell.today || cell.look === HijriMonthGridModel.Event ? 1.5 : 0
                            border.color: cell.today ? Theme.colors.primary : cell.eventColor
                            AppText {
                                anchors.centerIn: parent
                                text: cell.label
                                style: AppTypography.base(cell.selected || cell.today ? 700 : 500, 15)
                                color: cell.selected ? Theme.colors.onPrimary
                                     : cell.look === HijriMonthGridModel.Missing ? Theme.colors.textTertiary
                                     : cell.today ? Theme.colors.primary : Theme.colors.textPrimary
                            }
                            Rectangle {
                                visible: cell.eventColor.a > 0
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.margins: 5
                                width: 6
                                height: 6
                                radius: 3
                                color: cell.eventColor
                            }
                            TapHandler { onTapped: page.dayTapped(cell.index) }
                        }
                    }
                }
            }
        }
    }
}
