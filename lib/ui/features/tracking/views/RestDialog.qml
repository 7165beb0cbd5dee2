import QtQuick
import QtQuick.Controls
import Miqvera

// The rest-period page's dialogs: white text on the fixed dark surface in
// every theme, over a black scrim; a tap outside closes them.
Popup {
    id: root
    default property alias body: column.data

    parent: Overlay.overlay
    modal: true
    dim: true
    // Escape and Back reach a popup only while it holds the focus.
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 340, 380)
    padding: 22
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    background: Rectangle {
        radius: 24
        color: "#141A2F"
    }
    contentItem: Column {
        id: column
        spacing: 14
    }
}
