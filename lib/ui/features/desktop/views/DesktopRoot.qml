import QtQuick
import Miqvera

// The desktop edition's home: the start-up wait until the stored place is
// read, then the first-run onboarding or the shell.
Item {
    id: root
    objectName: "desktopRoot"

    property DesktopRootModel model: DesktopRootModel {}
    // The choice is made (the runner's screenshot waits for it).
    readonly property bool settled: model.stage !== DesktopRootModel.Waiting

    // Onboarding's files, and the wait's (the stored place is read before the
    // first frame), are read and compiled only on a start that shows them:
    // the daily start, straight into the shell, pays nothing for them.
    Loader {
        id: page
        anchors.fill: parent
        focus: true
        sourceComponent: root.model.stage === DesktopRootModel.Shell ? shell
                       : root.model.stage === DesktopRootModel.Onboarding
                         ? Qt.createComponent("onboarding/DesktopOnboardingScreen.qml")
                         : Qt.createComponent("DesktopStartupWait.qml")
    }
    Connections {
        target: root.model.stage === DesktopRootModel.Onboarding ? page.item : null
        ignoreUnknownSignals: true
        function onDone() { root.model.finishOnboarding() }
    }

    Component {
        id: shell
        DesktopShell {}
    }
}
