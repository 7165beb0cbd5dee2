import QtQuick
import Miqvera

// The "Desktop widgets" group of the Preferences page (its rows are still to come).
PreferencesGroup {
    property PreferencesModel page
    title: "Desktop widgets"
    padded: true
}
