import QtQuick
import Miqvera

// The phone home: the sky hero with the next prayer and its countdown over a
// sheet of the day's timeline, quick actions, the verse, the journey and the
// insights. Every number and text comes from the screen model; this file
// only lays them out.
Item {
    id: screen
    objectName: "homeScreen"

    property HomeScreenModel model: HomeScreenModel {}
    readonly property bool loaded: !model.isLoading && model.hasDay
    readonly property real heroHeight: model.heroHeight(height)
    readonly property color heroText: model.immersive ? "white" : Theme.colors.textPrimary

    Binding {
        target: screen.model
        property: "palette"
        value: [Theme.colors.primary, Theme.colors.backgroundCard, Theme.colors.textPrimary,
                Theme.colors.textSecondary, Theme.colors.textTertiary]
    }

    // A page pushed from here closed: read everything again.
    PhoneRouteAware {
        onShownAgain: screen.model.load()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    // The spinner and the no-day state are made only while they show: a
    // start with the day at hand draws neither.
    Loader {
        anchors.centerIn: parent
        active: screen.model.isLoading
        sourceComponent: AppSpinner {
            objectName: "homeLoading"
            color: Theme.colors.primary
        }
    }

    Loader {
        anchors.fill: parent
        active: !screen.model.isLoading && !screen.model.hasDay
        sourceComponent: Item {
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
                    text: screen.model.errorText
                    color: Theme.colors.textSecondary
                }
                Item { width: 1; height: 4 }
                AppButton {
                    objectName: "homeChangeLocation"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: "Change location"
                    variant: AppButtonVariant.Primary
                    onPressed: screen.model.changeLocation()
                }
                AppButton {
                    objectName: "homeRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: "Retry"
                    variant: AppButtonVariant.Text
                    onPressed: screen.model.load()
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
                TapHandler { onTapped: screen.model.open("SettingsScreen") }
            }
        }
    }

    Loader {
        objectName: "homeLoaded"
        anchors.fill: parent
        active: screen.loaded
        sourceComponent: HomeLoadedView {
            model: screen.model
            heroHeight: screen.heroHeight
            heroText: screen.heroText
        }
    }
}
