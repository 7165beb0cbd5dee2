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

    // The spinner and the no-day state are made only while they show, and
    // read only then: a start with the day at hand reads neither (nor the
    // spinner's shapes module).
    Loader {
        anchors.centerIn: parent
        active: screen.model.isLoading
        source: "../../../../widgets/AppSpinner.qml"
        onLoaded: item.objectName = "homeLoading"
    }

    Loader {
        anchors.fill: parent
        active: !screen.model.isLoading && !screen.model.hasDay
        Component.onCompleted: setSource("HomeNoDay.qml", { model: screen.model })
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
