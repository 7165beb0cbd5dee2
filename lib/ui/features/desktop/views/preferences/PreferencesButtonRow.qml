import QtQuick
import Miqvera

// A row whose trailing control is one small secondary button. The button
// answers only while actionEnabled; its label and handler stay declared.
PreferencesRow {
    id: root

    property string buttonLabel
    property bool actionEnabled: true
    property string buttonName: ""
    signal activated()

    trailing: DesktopButton {
        objectName: root.buttonName
        label: root.buttonLabel
        variant: AppButtonVariant.Secondary
        size: AppButtonSize.Small
        enabled: root.actionEnabled
        onPressed: root.activated()
    }
}
