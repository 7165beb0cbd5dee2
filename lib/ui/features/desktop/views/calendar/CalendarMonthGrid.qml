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

        // One stop of the Tab order: the arrows move the selected day (a
        // week up and down), and the selected day shows the focus ring.
        activeFocusOnTab: true
        Accessible.role: Accessible.Table
        Accessible.name: root.calendar.selectedLabel
        Accessible.focusable: true
        Keys.onPressed: (event) => {
            if (event.modifiers & ~Qt.KeypadModifier)
                return
            const steps = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7 }
            if (steps[event.key] === undefined)
                return
            root.calendar.moveSelection(steps[event.key])
            event.accepted = true
        }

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
                        keyboardFocus: grid.activeFocus && model.selected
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
