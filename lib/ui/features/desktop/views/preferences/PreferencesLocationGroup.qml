import QtQuick
import Miqvera

// The place that prayer times follow, and detecting it from this computer.
PreferencesGroup {
    id: root

    property PreferencesModel page
    property PreferencesPlaceActions actions

    title: "Location"

    PreferencesButtonRow {
        objectName: "placeRow"
        divided: false
        glyph: "map-pin"
        title: root.actions.placeTitle
        subtitle: root.actions.placeSubtitle
        buttonLabel: "Change city"
        buttonName: "changeCityButton"
        actionEnabled: root.page.serviceControlsEnabled
        onActivated: root.actions.changeLocationManually()
    }
    PreferencesButtonRow {
        glyph: "crosshair-simple"
        title: "Detect my location"
        subtitle: "Use this computer\u2019s location to update prayer times"
        buttonLabel: "Use my location"
        buttonName: "detectLocationButton"
        actionEnabled: root.page.serviceControlsEnabled
        onActivated: root.actions.detectLocation()
    }
}
