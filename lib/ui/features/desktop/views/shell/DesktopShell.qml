import QtQuick
import Miqvera

// The main page once a city is known: the sidebar, an update notice when a
// newer release is known, and the selected section's page, cross-faded.
FocusScope {
    id: root
    objectName: "desktopShell"

    property ShellModel model: ShellModel {}
    readonly property var palette: Theme.desktopPalette

    focus: true
    Component.onCompleted: {
        root.forceActiveFocus()
        model.setDialogContext(root)
        model.start()
    }
    // Only the first frame matters; the later ones (one a second while the
    // countdown runs) need no handler. What it starts (the network for the
    // update check) waits for the next turn of the event loop rather than
    // holding up the frame's own end.
    Connections {
        id: firstFrame
        target: root.Window.window
        enabled: target !== null
        function onFrameSwapped() {
            firstFrame.enabled = false
            Qt.callLater(root.model.firstFrameShown)
        }
    }

    // The shortcuts work wherever the focus is inside the shell: keys that
    // no page takes arrive here.
    Keys.onPressed: (event) => {
        event.accepted = root.model.activateKey(event.key, event.modifiers)
    }

    Rectangle {
        anchors.fill: parent
        color: root.palette.base
    }

    DesktopSidebar {
        id: sidebar
        width: 232
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        model: root.model
    }

    // Built, and its file (with the buttons) read, only while a newer
    // release is known: most starts know none, and would read and make the
    // notice for nothing.
    Loader {
        id: banner
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.topMargin: 14
        active: root.model.hasRelease
        source: "DesktopUpdateBanner.qml"
        onLoaded: {
            item.text = Qt.binding(() => root.model.releaseText)
            item.download.connect(root.model.openInstaller)
            item.dismiss.connect(root.model.dismissRelease)
        }
    }

    // Anchored rather than laid out, so that the page a start shows is made
    // at its size and not laid out once more when a layout sizes it later.
    DesktopSectionStack {
        objectName: "sectionStack"
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: banner.active ? banner.bottom : parent.top
        anchors.bottom: parent.bottom
        contentKey: root.model.contentKey
        focusAccount: root.model.focusAccount
    }
}
