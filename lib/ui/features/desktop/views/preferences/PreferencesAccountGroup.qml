import QtQuick
import Miqvera

// The "Account" group of the Preferences page (its rows are still to come).
PreferencesGroup {
    property PreferencesModel page
    title: "Account"
    padded: true
}
