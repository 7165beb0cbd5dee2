import QtQuick
import QtQuick.Layouts
import Miqvera

// The first run: the location stage, then the set-up stage that opens the
// application.
Rectangle {
    id: root
    objectName: "onboarding"

    property OnboardingModel model: OnboardingModel {}
    readonly property var palette: Theme.desktopPalette
    signal done()

    color: palette.base
    onWidthChanged: model.setAvailableWidth(width - 128)
    Component.onCompleted: {
        model.setDialogContext(root)
        model.setAvailableWidth(width - 128)
    }
    Connections {
        target: root.model
        function onDone() { root.done() }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: Math.max(body.implicitHeight + 128, height)
        clip: true
        FocusReveal { flickable: scroller }

        RowLayout {
            id: body
            x: 64
            y: 72
            width: root.width - 128
            spacing: 48

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 0

                RowLayout {
                    spacing: 12
                    Image {
                        source: Glyphs.logoSource(root.palette.dark ? "#F3E6C8" : root.palette.text)
                        sourceSize: Qt.size(56, 56)
                        Layout.preferredWidth: 56
                        Layout.preferredHeight: 56
                        fillMode: Image.PreserveAspectFit
                    }
                    AppText { text: "Miqvera"; style: DesktopType.serif(34); color: root.palette.text }
                }
                Item { implicitHeight: 64 }

                // Location stage.
                ColumnLayout {
                    visible: !root.model.setupStage
                    spacing: 0
                    Layout.fillWidth: true
                    AppText {
                        objectName: "locationTitle"
                        Layout.fillWidth: true
                        text: "A little space.\nA daily return."
                        style: DesktopType.serif(root.model.wide ? 64 : 48, 1.05)
                        color: root.palette.text
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        Layout.topMargin: 24
                        Layout.fillWidth: true
                        text: "A quiet companion for the moments that matter.\nPrayer times, always close. Distractions, a little further away."
                        style: DesktopType.sans(15, 400, 1.7)
                        color: root.palette.text2
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        Layout.topMargin: 40
                        text: "START WITH YOUR LOCATION"
                        style: DesktopType.eyebrow(11)
                        color: root.palette.text3
                    }
                    Flow {
                        Layout.topMargin: 16
                        Layout.fillWidth: true
                        spacing: 12
                        DesktopButton {
                            objectName: "chooseCityButton"
                            label: "Choose a city"
                            size: AppButtonSize.Medium
                            enabled: !root.model.busy
                            onPressed: root.model.chooseCity()
                        }
                        DesktopButton {
                            objectName: "useLocationButton"
                            label: "Use my location"
                            size: AppButtonSize.Medium
                            variant: AppButtonVariant.Secondary
                            loading: root.model.busy
                            enabled: !root.model.busy
                            onPressed: root.model.useMyLocation()
                        }
                    }
                    AppText {
                        Layout.topMargin: 20
                        text: "No account needed. You can change this later."
                        style: DesktopType.bodySmall
                        color: root.palette.text2
                    }
                    AppText {
                        objectName: "locationError"
                        Layout.topMargin: 20
                        Layout.fillWidth: true
                        visible: root.model.error.length > 0
                        text: root.model.error
                        style: DesktopType.bodySmall
                        color: root.palette.danger
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                    }
                }

                // Set-up stage.
                ColumnLayout {
                    visible: root.model.setupStage
                    spacing: 0
                    Layout.fillWidth: true
                    AppText {
                        objectName: "setupTitle"
                        Layout.fillWidth: true
                        text: "You’re set for\n" + root.model.cityLine
                        style: DesktopType.serif(root.model.wide ? 56 : 44, 1.05)
                        color: root.palette.text
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        objectName: "setupMethod"
                        Layout.topMargin: 12
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: root.model.methodLine
                        style: DesktopType.sans(14, 500, 1.5)
                        color: root.palette.text
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        Layout.topMargin: 16
                        Layout.fillWidth: true
                        text: "Two small choices, and you can change them any time in Preferences."
                        style: DesktopType.sans(14, 400, 1.6)
                        color: root.palette.text2
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        Layout.topMargin: 32
                        Layout.bottomMargin: 18
                        Layout.fillWidth: true
                        spacing: 14
                        DesktopIconTile { icon: "bell"; Layout.alignment: Qt.AlignTop }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: 2
                            AppText { text: "Prayer notifications"; style: DesktopType.sans(14, 600); color: root.palette.text }
                            AppText {
                                Layout.fillWidth: true
                                text: "A quiet alert when each prayer begins."
                                style: DesktopType.sans(12, 400, 1.4)
                                color: root.palette.text2
                                wrapMode: Text.Wrap
                            }
                        }
                        AppSwitch {
                            objectName: "notificationsSwitch"
                            Accessible.name: "Prayer notifications"
                            Layout.leftMargin: -2
                            Layout.alignment: Qt.AlignTop
                            value: root.model.notifications
                            enabled: !root.model.busy
                            onChanged: (value) => root.model.setNotificationsOn(value)
                        }
                    }
                    DesktopButton {
                        objectName: "openButton"
                        Layout.topMargin: 8
                        label: "Open Miqvera"
                        size: AppButtonSize.Large
                        onPressed: root.model.openApplication()
                    }
                    AppText {
                        objectName: "setupError"
                        Layout.topMargin: 18
                        Layout.fillWidth: true
                        visible: root.model.error.length > 0
                        text: root.model.error
                        style: DesktopType.sans(12)
                        color: root.palette.danger
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                    }
                }
            }

            LivingSky {
                objectName: "onboardingSky"
                visible: root.model.wide
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 460
                Layout.alignment: Qt.AlignTop
                scene: SkyScenes.sceneFor("Maghrib")
                orbAlignment: Qt.point(-0.5, 0.42)

                AppText {
                    x: (parent.width - width) * 0.2
                    y: (parent.height - height) * 0.225
                    text: "ميقفيرا"
                    style: DesktopType.arabic(64)
                    color: Qt.rgba(1, 1, 1, 0.92)
                }
            }
        }
    }
}
