import QtQuick
import Miqvera

// The "Appearance" group of the Preferences page (its rows are still to come).
PreferencesGroup {
    property PreferencesModel page
    title: "Appearance"
    padded: true
}
