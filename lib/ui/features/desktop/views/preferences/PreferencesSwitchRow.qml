import QtQuick
import Miqvera

// A row whose trailing control is the kit's switch: it shows value and asks
// toggled for the opposite; it answers only while actionEnabled.
PreferencesRow {
    id: root

    property bool value
    property bool actionEnabled: true
    property string switchName: ""
    signal toggled(bool value)

    trailing: AppSwitch {
        objectName: root.switchName
        value: root.value
        enabled: root.actionEnabled
        Accessible.name: root.title
        onChanged: function(value) { root.toggled(value) }
    }
}
