import QtQuick
import QtQuick.Controls
import Miqvera

// The dhikr counter: the header with its haptic, manage and reset chips, and
// below it the counting area, where a tap that no control takes or a quick
// horizontal swipe counts. The model counts and decides; this view runs the
// bead and pulse animations it asks for and reports the bead run's end.
Item {
    id: screen
    objectName: "tasbihScreen"

    property TasbihCounterModel model: TasbihCounterModel {}
    // The bead run, 0 to 1; the painter draws the moving bead from it.
    property real beadProgress: 0
    property real pulseScale: 1

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
    }
    TasbihHeaderChip {
        id: hapticChip
        objectName: "tasbihHapticChip"
        icon: screen.model.hapticGlyph
        tooltip: screen.model.hapticTooltip
        highlighted: screen.model.hapticEnabled
        onPressed: screen.model.toggleHaptic()
    }
    TasbihHeaderChip {
        id: manageChip
        objectName: "tasbihManageChip"
        icon: "settings"
        tooltip: "Manage Tasbihs"
        onPressed: screen.model.manage()
    }
    TasbihHeaderChip {
        id: resetChip
        objectName: "tasbihResetChip"
        icon: "refresh"
        tooltip: "Reset"
        onPressed: screen.model.reset()
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Tasbih"
        titleSize: 20
        watermark: "ذِكْر"
        watermarkSize: 44
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        // Counted by pages: an open sheet makes the navigator poppable too.
        leading: PhoneNavigator.depth > 1 ? backButton : null
        actions: [hapticChip, manageChip, resetChip]
    }

    // Underneath everything else of the area: what falls through the texts
    // and the painting lands here.
    Item {
        id: countingArea
        objectName: "tasbihCountingArea"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        property real lastVelocity: NaN
        TapHandler {
            onTapped: screen.model.add()
        }
        DragHandler {
            id: swipe
            target: null
            yAxis.enabled: false
            // The release itself reports no speed, so the last one seen counts.
            onCentroidChanged: if (active) countingArea.lastVelocity = centroid.velocity.x
            onActiveChanged: {
                if (!active) {
                    screen.model.swipeEnded(countingArea.lastVelocity)
                    countingArea.lastVelocity = NaN
                }
            }
        }
    }

    Column {
        id: top
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: loopText.implicitWidth + 24
            height: 28
            radius: 14
            color: Qt.alpha(Theme.colors.primary, 0.1)
            AppText {
                id: loopText
                objectName: "tasbihLoopText"
                anchors.centerIn: parent
                text: screen.model.loopText
                style: AppTypography.base(600, 13)
                color: Theme.colors.primary
            }
        }

        Row {
            id: countRow
            objectName: "tasbihCountRow"
            anchors.horizontalCenter: parent.horizontalCenter
            // A count or target too long for the screen is drawn smaller
            // rather than past both edges.
            readonly property real fit: Math.min(1, (screen.width - 32) / Math.max(1, implicitWidth))
            scale: screen.pulseScale * fit
            AppText {
                id: countText
                objectName: "tasbihCountText"
                text: screen.model.countText
                style: AppTypography.base(700, 96, 1.1)
                color: Theme.colors.textPrimary
            }
            AppText {
                objectName: "tasbihTargetText"
                anchors.baseline: countText.baseline
                text: " / " + screen.model.targetText
                style: AppTypography.base(400, 32)
                color: Theme.colors.textSecondary
                Accessible.role: Accessible.Button
                Accessible.name: "Set target"
                MouseArea {
                    anchors.fill: parent
                    onClicked: screen.model.openTargetDialog()
                }
            }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.max(hint.implicitWidth, advanceButton.width)
            height: 44
            AppText {
                id: hint
                objectName: "tasbihHint"
                anchors.centerIn: parent
                visible: !screen.model.targetReached
                text: screen.model.hintText
                style: AppTypography.base(400, 14)
                color: Theme.colors.textSecondary
            }
            Rectangle {
                id: advanceButton
                objectName: "tasbihAdvanceButton"
                anchors.centerIn: parent
                visible: screen.model.targetReached
                width: advanceRow.implicitWidth + 40
                height: 44
                radius: 22
                color: Theme.colors.primary
                Accessible.role: Accessible.Button
                Accessible.name: screen.model.advanceText
                Row {
                    id: advanceRow
                    anchors.centerIn: parent
                    spacing: 8
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check_circle"
                        size: 20
                        color: Theme.colors.onPrimary
                    }
                    AppText {
                        objectName: "tasbihAdvanceText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.model.advanceText
                        style: AppTypography.base(600, 15)
                        color: Theme.colors.onPrimary
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: screen.model.advance()
                }
            }
        }
    }

    // The counter fills what is left between the texts and the panel.
    Item {
        id: counter
        anchors.top: top.bottom
        anchors.bottom: panel.top
        anchors.left: parent.left
        anchors.right: parent.right

        RealTasbihPainter {
            id: beads
            objectName: "tasbihBeadString"
            visible: screen.model.beadMode
            anchors.centerIn: parent
            width: screen.width
            height: Math.min(screen.height * 0.35, parent.height)
            count: screen.model.count
            progress: screen.beadProgress
            isAnimating: screen.model.isBeadMoving
            primary: screen.model.beadStyle.primary
            secondary: screen.model.beadStyle.secondary
            highlight: screen.model.beadStyle.highlight
            stringColor: Qt.alpha(Theme.colors.textSecondary, 100 / 255)
            beadType: screen.model.beadStyle.beadType || "solid"
        }

        TasbihSimpleCounter {
            objectName: "tasbihSimpleCounter"
            visible: !screen.model.beadMode
            anchors.centerIn: parent
            fraction: screen.model.ringFraction
            scale: screen.pulseScale
        }
    }

    TasbihCounterPanel {
        id: panel
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: screen.model
    }

    NumberAnimation {
        id: beadRun
        target: screen
        property: "beadProgress"
        from: 0
        to: 1
        duration: 450
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        onFinished: screen.model.finishBeadRun()
    }
    SequentialAnimation {
        id: pulse
        // Out along an ease-out curve and back along the same curve reversed.
        NumberAnimation {
            target: screen
            property: "pulseScale"
            to: 1.15
            duration: 150
            easing.type: Easing.Bezier
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            target: screen
            property: "pulseScale"
            to: 1
            duration: 150
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0, 1, 1, 1, 1]
        }
    }

    Connections {
        target: screen.model
        function onBeadRunStarted() { beadRun.restart() }
        function onBeadRunStopped() {
            beadRun.stop()
            screen.beadProgress = 0
        }
        function onPulse() { pulse.restart() }
    }
}
