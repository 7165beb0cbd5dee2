import QtQuick
import Miqvera

// The direction of the Qibla: the compass dial (phone lying flat) or the
// digital view (held upright), turned by the difference between the Qibla's
// bearing and the compass heading, with the offset below. On a machine
// without a compass the Left and Right keys turn the stand-in by 5°.
Item {
    id: screen
    objectName: "qiblaScreen"

    property QiblaModel model: QiblaModel {}
    readonly property color gold: "#E3C666"
    // 0 = compass view, 1 = digital view.
    property real transition: model.digitalView ? 1 : 0
    Behavior on transition { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }

    focus: true
    Keys.onLeftPressed: model.turnStandIn(-5)
    Keys.onRightPressed: model.turnStandIn(5)
    Component.onCompleted: {
        model.start()
        forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
        objectName: "qiblaBack"
        visible: PhoneNavigator.canPop
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Qibla"
        subtitle: "Toward the Kaaba"
        watermark: "قِبْلَة"
        watermarkSize: 64
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: PhoneNavigator.canPop ? backButton : null
    }

    Item {
        id: content
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        QiblaLoadingView {
            objectName: "qiblaLoading"
            anchors.centerIn: parent
            visible: screen.model.state === QiblaModel.Loading
            running: visible
            dialSvg: screen.model.dialSvg
        }

        // The error view: a card asking for location access, or saying why
        // the direction could not be found.
        Rectangle {
            objectName: "qiblaError"
            visible: screen.model.state === QiblaModel.Failed
            anchors.centerIn: parent
            width: parent.width - 48
            height: errorColumn.height + 48
            radius: 24
            color: Theme.colors.backgroundCard

            Column {
                id: errorColumn
                y: 24
                x: 24
                width: parent.width - 48
                spacing: 14
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 72
                    height: 72
                    radius: 36
                    color: Qt.alpha(Theme.colors.error, 0.2)
                    AppIcon {
                        anchors.centerIn: parent
                        name: "location_off"
                        size: 36
                        color: Theme.colors.error
                    }
                }
                AppText {
                    objectName: "qiblaErrorTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.model.errorTitle
                    style: AppTypography.base(700, 18)
                    color: Theme.colors.textPrimary
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    objectName: "qiblaErrorText"
                    text: screen.model.errorText
                    style: AppTypography.base(400, 14)
                    color: Theme.colors.textSecondary
                }
                Item {
                    objectName: "qiblaOpenSettings"
                    visible: screen.model.locationRefused
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: settingsRow.implicitWidth + 24
                    height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: "Open Settings"
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Theme.colors.primary
                        opacity: settingsTap.pressed ? 0.1 : 0
                    }
                    Row {
                        id: settingsRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "settings"
                            size: 20
                            color: Theme.colors.primary
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Open Settings"
                            style: AppTypography.base(600, 15)
                            color: Theme.colors.primary
                        }
                    }
                    TapHandler {
                        id: settingsTap
                        onTapped: screen.model.openSettings()
                    }
                }
            }
        }

        // No compass: the bearing from north in place of a dial that could
        // not turn with the phone.
        Rectangle {
            objectName: "qiblaNoCompass"
            visible: screen.model.state === QiblaModel.NoCompass
            anchors.centerIn: parent
            width: parent.width - 48
            height: noCompassColumn.height + 48
            radius: 24
            color: Theme.colors.backgroundCard

            Column {
                id: noCompassColumn
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 12
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "explore_off"
                    size: 36
                    color: Theme.colors.textTertiary
                }
                AppText {
                    objectName: "qiblaNoCompassTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "No compass on this device"
                    style: AppTypography.base(700, 18)
                    color: Theme.colors.textPrimary
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 10
                    AppText {
                        id: bearingValue
                        objectName: "qiblaBearingText"
                        text: screen.model.bearingText
                        style: AppTypography.base(300, 56, 1.0)
                        color: screen.gold
                    }
                    AppText {
                        anchors.baseline: bearingValue.baseline
                        text: screen.model.bearingCardinal
                        style: AppTypography.base(600, 22)
                        color: Theme.colors.textSecondary
                    }
                }
                AppText {
                    objectName: "qiblaNoCompassText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "The Qibla lies " + screen.model.bearingText
                          + " clockwise from north. Face that way to face the Kaaba."
                    style: AppTypography.base(400, 14)
                    color: Theme.colors.textSecondary
                }
                AppText {
                    objectName: "qiblaNoCompassPlace"
                    visible: text.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.model.placeNote
                    style: AppTypography.base(400, 13)
                    color: Theme.colors.textTertiary
                }
            }
        }

        Item {
            id: views
            objectName: "qiblaViews"
            visible: screen.model.state === QiblaModel.Showing
            anchors.fill: parent

            Item {
                id: stage
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: placeNote.visible ? placeNote.top : offsetCard.top
                anchors.bottomMargin: 16

                QiblaCompassView {
                    objectName: "qiblaCompassView"
                    anchors.fill: parent
                    model: screen.model
                    gold: screen.gold
                    visible: screen.transition < 1
                    opacity: Math.max(0, Math.min(1, 1 - screen.transition))
                    transform: Rotation {
                        origin.x: stage.width / 2
                        origin.y: stage.height / 2
                        axis { x: 1; y: 0; z: 0 }
                        angle: 72 * screen.transition
                    }
                }
                QiblaDigitalView {
                    objectName: "qiblaDigitalView"
                    anchors.fill: parent
                    model: screen.model
                    gold: screen.gold
                    visible: screen.transition > 0
                    opacity: Math.max(0, Math.min(1, screen.transition))
                    transform: Rotation {
                        origin.x: stage.width / 2
                        origin.y: stage.height / 2
                        axis { x: 1; y: 0; z: 0 }
                        angle: -60 * (1 - screen.transition)
                    }
                }
            }

            AppText {
                id: placeNote
                objectName: "qiblaPlaceNote"
                visible: text.length > 0
                anchors.bottom: offsetCard.top
                anchors.bottomMargin: 8
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.model.placeNote
                style: AppTypography.base(400, 13)
                color: Theme.colors.textTertiary
            }

            Rectangle {
                id: offsetCard
                objectName: "qiblaOffsetCard"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24 + PhoneSystem.safeBottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 48, 320)
                height: 72
                radius: 20
                color: Theme.colors.backgroundCard
                border.width: screen.model.aligned ? 1.5 : 0
                border.color: Qt.alpha(screen.gold, 0.35)
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Offset"
                        font.family: AppFonts.poppins
                        font.pixelSize: 13
                        font.italic: true
                        color: Theme.colors.textTertiary
                    }
                    AppText {
                        objectName: "qiblaOffsetText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: screen.model.offsetText
                        style: AppTypography.base(600, 22)
                        color: screen.model.aligned ? screen.gold : Theme.colors.textPrimary
                    }
                }
            }
        }
    }
}
