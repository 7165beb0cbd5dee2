import QtQuick
import Miqvera

// The keyboard focus of a desktop control: a 2-px ring in the ink of the
// text, `offset` pixels outside the control it is placed in (a gap of the
// surface between), shown while `shown` (by default while that control holds
// the active focus). Not the gold of the highlight, which already marks what
// is selected or next. The kit's controls take the focus only from the
// keyboard, never from a click, so a pointer user never sees it.
Rectangle {
    id: root
    objectName: "focusRing"

    // The control's own corner radius; the ring follows it at its distance.
    property real controlRadius: 0
    property real offset: 4
    property bool shown: parent ? parent.activeFocus : false

    anchors.fill: parent
    anchors.margins: -offset
    radius: Math.max(0, controlRadius + offset)
    visible: shown
    color: "transparent"
    border.width: 2
    border.color: Theme.desktopPalette.text
    Accessible.ignored: true
}
