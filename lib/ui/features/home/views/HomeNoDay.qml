import QtQuick
import Miqvera

// The home without a day: why, a way to another place, Retry, and the
// settings still in reach.
Item {
    id: root

    required property HomeScreenModel model

    Column {
        objectName: "homeNoDay"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        spacing: 12
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "cloud_off"
            size: 48
            color: Theme.colors.textTertiary
        }
        AppText {
            objectName: "homeErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.model.errorText
            color: Theme.colors.textSecondary
        }
        Item { width: 1; height: 4 }
        AppButton {
            objectName: "homeChangeLocation"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Change location"
            variant: AppButtonVariant.Primary
            onPressed: root.model.changeLocation()
        }
        AppButton {
            objectName: "homeRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Retry"
            variant: AppButtonVariant.Text
            onPressed: root.model.load()
        }
    }

    // Settings stay in reach when nothing could be loaded.
    Rectangle {
        objectName: "homeNoDaySettings"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: PhoneSystem.safeTop + 8
        width: 36
        height: 36
        radius: 18
        color: Theme.colors.backgroundCard
        Accessible.role: Accessible.Button
        Accessible.name: "Settings"
        AppIcon {
            anchors.centerIn: parent
            name: "settings"
            size: 20
            color: Theme.colors.textPrimary
        }
        TapHandler { onTapped: root.model.open("SettingsScreen") }
    }
}
