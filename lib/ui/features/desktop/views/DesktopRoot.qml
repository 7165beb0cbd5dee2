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

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: root.model.stage === DesktopRootModel.Shell ? shell
                       : root.model.stage === DesktopRootModel.Onboarding ? onboarding : waiting
    }

    Component {
        id: waiting
        DesktopStartupWait {}
    }
    Component {
        id: onboarding
        DesktopOnboardingScreen { onDone: root.model.finishOnboarding() }
    }
    Component {
        id: shell
        DesktopShell {}
    }
}
