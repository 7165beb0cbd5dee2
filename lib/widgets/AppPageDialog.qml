import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Miqvera

// The frame AppDialog::show puts a page in: a modal box of the size asked
// for, centred over the window, the page filling it and clipped to rounded
// corners. A tap outside or Escape closes it.
Popup {
    id: root
    objectName: "pageDialog"

    property Item page
    // The box; a zero side takes the page's implicit size. Either side stays
    // inside the window.
    property int boxWidth: 0
    property int boxHeight: 0
    property real cornerRadius: 16

    parent: Overlay.overlay
    modal: true
    // Escape reaches a popup only while it holds the focus.
    focus: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(boxWidth > 0 ? boxWidth : (page ? page.implicitWidth : 0), parent ? parent.width - 32 : 0)
    height: Math.min(boxHeight > 0 ? boxHeight : (page ? page.implicitHeight : 0), parent ? parent.height - 32 : 0)

    background: Item {}
    contentItem: Item {
        id: box
        objectName: "pageDialogBox"
        clip: true
        // The anti-aliased rounded clip needs a shader; the software renderer
        // keeps the square clip.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: box.width
                height: box.height
                radius: root.cornerRadius
            }
        }
    }

    function placePage() {
        if (page) {
            page.parent = box
            page.anchors.fill = box
        }
    }
    onPageChanged: placePage()
    Component.onCompleted: placePage()

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }
}
