import QtQuick
import Miqvera

// The phone edition's page stack with the layer its dialogs and sheets open
// in, handed to PhoneNavigator. Escape and the Back key are the system back;
// a key a page keeps for itself (accepting it) never gets here.
FocusScope {
    id: view

    readonly property Item stack: pages

    // The navigator holds this view: pages may be opened.
    signal attached()

    PhonePageStack {
        id: pages
        objectName: "phoneStack"
        anchors.fill: parent
        focus: true
    }
    Item {
        id: modals
        objectName: "phoneModals"
        anchors.fill: parent
    }

    Keys.onEscapePressed: function(event) {
        PhoneNavigator.back()
        event.accepted = true
    }
    Keys.onBackPressed: function(event) {
        PhoneNavigator.back()
        event.accepted = true
    }

    // Whatever leaves the keyboard with nobody (a closing popup hands it to
    // the window's root item; the page that held it may be gone), the page
    // stack takes it back, so that Escape and Back keep reaching the
    // navigator, which closes the top dialog, sheet or page.
    function refocus() {
        const window = view.Window.window
        if (window && (!window.activeFocusItem || window.activeFocusItem === window.contentItem))
            pages.forceActiveFocus()
    }
    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() { Qt.callLater(view.refocus) }
    }

    Component.onCompleted: {
        PhoneNavigator.attach(pages, modals)
        attached()
    }
}
