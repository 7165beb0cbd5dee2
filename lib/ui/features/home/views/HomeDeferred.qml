import QtQuick
import Miqvera

// A part of the home sheet that the first screen does not show: read and
// made once the first frame is drawn, or at once when the sheet's column places it in
// view. Until then it holds a line of space, so the column still places it.
// Once made it is drawn only while it lies in the view: the slot keeps its
// height, so the column's layout stays the same, and the frames of the
// one-second clock no longer walk cards nobody sees.
Item {
    id: slot

    // The part of the column the view shows, in the column's coordinates;
    // the bottom is below zero until the sheet itself has been placed.
    property real viewTop: 0
    property real viewBottom: -1
    // The part's file, read only when the part is made, and the values it
    // is made with.
    property url source
    property var properties: ({})
    readonly property Item item: loader.item

    // The column places nothing before its first layout, and the slot is
    // never its first item: y is 0 only while it is unplaced.
    readonly property bool inView: y > 0 && viewBottom >= 0 && y < viewBottom && y + height > viewTop
    property bool wanted: inView

    height: loader.item ? loader.item.height : 1
    onInViewChanged: if (inView) wanted = true

    FirstFrameGate { id: gate }

    Loader {
        id: loader
        width: slot.width
        active: gate.passed || slot.wanted
        visible: slot.inView
        Component.onCompleted: setSource(slot.source, slot.properties)
    }
}
