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

    PageTransitionStack {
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

    Component.onCompleted: {
        PhoneNavigator.attach(pages, modals)
        attached()
    }
}
