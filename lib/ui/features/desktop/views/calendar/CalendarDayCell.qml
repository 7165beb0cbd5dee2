import QtQuick
import Miqvera

// One day of the month grid: the main number with its mark, the other
// calendar's date and the day's first tag. A tap selects the day.
Rectangle {
    id: root

    required property var cell
    required property int row
    required property DesktopCalendarModel calendar
    // The grid holds the keyboard focus on this day.
    property bool keyboardFocus: false
    readonly property bool hovered: mouse.containsMouse
    readonly property real inset: calendar.compact ? 6 : 10

    function paletteColor(role) { return role.length > 0 ? Theme.desktopPalette[role] : "transparent" }

    radius: calendar.cellRadius
    color: paletteColor(hovered ? cell.hoverFill : cell.fill)
    border.color: paletteColor(cell.border)
    border.width: cell.borderWidth
    clip: true
    Behavior on color { ColorAnimation { duration: 120 } }
    Behavior on border.color { ColorAnimation { duration: 120 } }

    Accessible.role: Accessible.Button
    Accessible.name: cell.accessibleLabel
    Accessible.selectable: true
    Accessible.selected: cell.selected
    Accessible.onPressAction: calendar.selectCell(row)

    Row {
        id: numberRow
        x: root.inset
        y: root.inset - 2
        spacing: 6
        Accessible.ignored: true
        AppText {
            objectName: "cellNumber"
            text: root.cell.number
            style: DesktopType.numeral(root.calendar.tight ? 18 : 24)
            color: root.paletteColor(root.cell.numberColor)
        }
        Rectangle {
            objectName: "cellDot"
            visible: root.cell.mark === "dot"
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: visible ? root.paletteColor(root.cell.markColor) : "transparent"
        }
        MoonPhase {
            objectName: "cellMoon"
            visible: root.cell.mark === "moon"
            anchors.verticalCenter: parent.verticalCenter
            day: Math.max(1, root.cell.moonDay)
            size: 12
            dark: Theme.desktopPalette.dark
        }
    }
    DesktopElidedText {
        id: secondLine
        objectName: "cellSecondLine"
        z: 1 // over the mouse area, for the hover of a cut line
        x: root.inset
        y: numberRow.y + numberRow.height
        width: root.width - 2 * root.inset
        text: root.cell.secondLine
        // With the keyboard on the day, a cut line shows whole as hovering
        // shows it (the chip's tip first, so that the two never cover each other).
        wholeTextShown: root.keyboardFocus && !(cellChip.visible && cellChip.labelCut)
        style: DesktopType.sans(11, 500)
        color: Theme.desktopPalette.text3
        Accessible.ignored: true
    }
    DesktopChip {
        id: cellChip
        objectName: "cellChip"
        // Only where it clears the lines above it; above the cell's mouse
        // area, so that hovering a cut label shows it whole.
        z: 1
        visible: root.cell.chipText.length > 0 && !root.calendar.tight
                 && y >= secondLine.y + secondLine.height
        x: root.inset
        y: root.height - height - root.inset + 2
        width: Math.min(implicitWidth, root.width - 2 * root.inset)
        label: root.cell.chipText
        wholeLabelShown: root.keyboardFocus
        size: 10
        background: visible ? root.paletteColor(root.cell.chipBackground) : "transparent"
        foreground: visible ? root.paletteColor(root.cell.chipForeground) : "transparent"
        Accessible.ignored: true
    }
    // Inside the edge: the cell clips what it holds.
    DesktopFocusRing {
        objectName: "cellFocusRing"
        shown: root.keyboardFocus
        offset: -2
        controlRadius: root.radius
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.calendar.selectCell(root.row)
    }
}
