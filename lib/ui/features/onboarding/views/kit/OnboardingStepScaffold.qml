import QtQuick
import Miqvera

// The frame of a numbered onboarding step: the journey sky, the back button
// (or a space as wide), the step dots, the title block, the body and the
// footer. The content comes in from the right, and from the left when the
// step shows again after the one above it was popped.
Item {
    id: root

    property real skyProgress: 0
    property int step: 1
    property int totalSteps: 5
    property string title
    property string subtitle
    property bool hasBack: false
    property Component header
    property Component body
    property Component footer
    signal back()

    readonly property real entranceMs: 420

    OnboardingSky {
        id: sky
        objectName: "onboardingSky"
        anchors.fill: parent
        progress: root.skyProgress
    }

    PhoneRouteAware {
        onShownAgain: {
            sky.shownAgain()
            root.playEntrance(true)
        }
    }

    function playEntrance(fromLeft) {
        entrance.stop()
        slide.from = (fromLeft ? -0.18 : 0.18) * content.width
        entrance.start()
    }
    Component.onCompleted: {
        PhoneSystem.setStatusBarIcons("onboardingStep", true)
        playEntrance(false)
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation {
            id: slide
            target: shift
            property: "x"
            to: 0
            duration: root.entranceMs
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: content
            property: "opacity"
            from: 0
            to: 1
            duration: root.entranceMs
        }
    }

    Item {
        id: content
        objectName: "stepContent"
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop
        transform: Translate { id: shift }

        Item {
            id: topRow
            x: 8
            y: 8
            width: parent.width - 8 - 24
            height: 36

            Item {
                objectName: "backSpace"
                width: 36
                height: 36
                AppIcon {
                    objectName: "stepBackButton"
                    anchors.centerIn: parent
                    visible: root.hasBack
                    name: "arrow_back_ios_new"
                    size: 18
                    color: Qt.rgba(1, 1, 1, 0.85)
                    Accessible.ignored: false
                    Accessible.role: Accessible.Button
                    Accessible.name: "Back"
                }
                TapHandler {
                    enabled: root.hasBack
                    onTapped: root.back()
                }
            }
            OnbStepDots {
                objectName: "stepDots"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                step: root.step
                count: root.totalSteps
            }
        }

        Column {
            id: titleBlock
            x: 24
            anchors.top: topRow.bottom
            anchors.topMargin: 14
            width: parent.width - 48

            ShadowedText {
                objectName: "stepTitle"
                width: parent.width
                wraps: true
                text: root.title
                style: AppTypography.headlineLarge
                color: "white"
                shadowColor: Qt.rgba(0, 0, 0, 0.30)
                shadowBlur: 16
                shadowOffset: Qt.point(0, 0)
            }
            Item { width: 1; height: 5 }
            AppText {
                objectName: "stepSubtitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.subtitle
                style: AppTypography.base(400, 14, 1.4)
                color: Qt.rgba(1, 1, 1, 0.78)
            }
            Item { width: 1; height: root.header ? 10 : 0 }
            Loader {
                sourceComponent: root.header
            }
        }

        Loader {
            id: bodyLoader
            anchors.top: titleBlock.bottom
            anchors.topMargin: 16
            anchors.bottom: footerBox.top
            width: parent.width
            sourceComponent: root.body
        }

        Item {
            id: footerBox
            anchors.bottom: parent.bottom
            x: 24
            width: parent.width - 48
            height: root.footer ? footerLoader.height + 12 + PhoneSystem.safeBottom + 16 : 0
            Loader {
                id: footerLoader
                y: 12
                width: parent.width
                sourceComponent: root.footer
            }
        }
    }
}
