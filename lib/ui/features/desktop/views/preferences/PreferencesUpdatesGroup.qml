import QtQuick
import Miqvera

// The "Updates" group of the Preferences page (its rows are still to come).
PreferencesGroup {
    property PreferencesModel page
    title: "Updates"
    padded: true
}
