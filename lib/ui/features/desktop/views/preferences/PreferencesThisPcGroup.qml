import QtQuick
import Miqvera

// The "On this PC" group of the Preferences page (its rows are still to come).
PreferencesGroup {
    property PreferencesModel page
    title: "On this PC"
    padded: true
}
