import QtQuick
import QtQuick.Controls
import Miqvera

// A modal dialog over the window: AppDialogPanel kept 32 pixels from the
// window's left and right edges. A tap outside or Escape closes it.
Popup {
    id: root

    property string title
    property Item content
    property list<Item> actions

    parent: Overlay.overlay
    modal: true
    dim: true
    // Escape and Back reach a popup only while it holds the focus; without it
    // they went past the dialog to the navigator and closed the page.
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(Math.max(panel.implicitWidth, 280), (parent ? parent.width : 400) - 64)
    height: panel.implicitHeight

    background: Item {}
    contentItem: AppDialogPanel {
        id: panel
        objectName: "dialogPanel"
        title: root.title
        content: root.content
        actions: root.actions
    }

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }
}
