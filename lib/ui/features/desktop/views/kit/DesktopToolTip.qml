import QtQuick

// A tooltip over its parent item. The popup itself (the controls' ToolTip)
// is built the first time it is to show: a start, which shows no tooltip,
// then loads none of the controls' types.
Item {
    id: root

    property string text
    // Shown while true (after the delay).
    property bool shown: false
    property int delay: 500
    // The popup, once built.
    readonly property QtObject toolTip: popup.item

    anchors.fill: parent

    Loader {
        id: popup
        anchors.fill: parent
        active: false
        onLoaded: {
            item.parent = root
            item.text = Qt.binding(() => root.text)
            item.delay = Qt.binding(() => root.delay)
            item.visible = Qt.binding(() => root.shown)
        }
    }
    onShownChanged: {
        if (shown && !popup.active) {
            popup.setSource("DesktopToolTipPopup.qml")
            popup.active = true
        }
    }
}
