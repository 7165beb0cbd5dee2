import QtQuick
import Miqvera

// The month grid: the weekday header, then four to six weeks that share the
// height, seven columns that share the width.
Item {
    id: root

    required property DesktopCalendarModel calendar
    readonly property real cellGap: calendar.gridSpacing
    readonly property int rows: Math.max(1, calendar.cells.rows)

    Row {
        id: header
        objectName: "weekdayHeader"
        width: parent.width
        spacing: root.cellGap
        Repeater {
            model: root.calendar.weekdays
            AppText {
                required property var modelData
                required property int index
                objectName: "weekday_" + index
                width: (header.width - 6 * root.cellGap) / 7
                horizontalAlignment: Text.AlignHCenter
                text: modelData.label
                style: DesktopType.eyebrow(10)
                font.weight: Font.DemiBold
                color: modelData.friday ? Theme.desktopPalette.highlight : Theme.desktopPalette.text3
            }
        }
    }

    Grid {
        id: grid
        objectName: "dayGrid"
        y: header.height + 10
        width: parent.width
        height: parent.height - y
        columns: 7
        spacing: root.cellGap
        readonly property real cellWidth: (width - 6 * spacing) / 7
        readonly property real cellHeight: (height - (root.rows - 1) * spacing) / root.rows

        Binding { target: root.calendar; property: "cellHeight"; value: grid.cellHeight }

        Repeater {
            model: root.calendar.cells
            Loader {
                required property int index
                required property var model
                objectName: "cell_" + index
                width: grid.cellWidth
                height: grid.cellHeight
                sourceComponent: model.kind === "day" ? dayCell : model.kind === "outside" ? outsideCell : null

                Component {
                    id: dayCell
                    CalendarDayCell {
                        cell: model
                        row: index
                        calendar: root.calendar
                    }
                }
                Component {
                    id: outsideCell
                    CalendarOutsideCell {
                        cell: model
                        compact: root.calendar.compact
                        radius: root.calendar.cellRadius
                    }
                }
            }
        }
    }
}
