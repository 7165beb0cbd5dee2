import QtQuick
import QtQuick.Controls.Basic
import Miqvera

// The player panel: the position slider with its times and the recited
// ayah, then next page, the reciter, ten seconds back, play, ten seconds on
// and previous page. It stays open while its buttons act. The offscreen
// renderer draws no blur, so the frost is a translucent fill.
Rectangle {
    id: root
    objectName: "mushafPlayerPanel"
    property MushafViewModel model
    readonly property bool dark: Theme.dark
    readonly property color ink: dark ? "white" : "#1A2C29"
    readonly property color gold: dark ? "#E3C666" : "#AD7F17"
    readonly property color timeColor: Qt.alpha(ink, dark ? 0.6 : 0.55)

    component PanelButton: Item {
        id: button
        property string icon
        property real size: 24
        property bool enabledAction: true
        property color tint: root.ink
        signal pressed()
        width: size + 16
        height: 56
        opacity: enabledAction ? 1 : 0.3
        Accessible.role: Accessible.Button
        AppIcon {
            anchors.centerIn: parent
            name: button.icon
            size: button.size
            color: button.tint
        }
        TapHandler { onTapped: if (button.enabledAction) button.pressed() }
    }

    implicitHeight: column.implicitHeight + 40 + PhoneSystem.safeBottom
    radius: 24
    color: Theme.colors.background
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.radius
        color: root.color
    }
    Rectangle {
        objectName: "mushafPanelFrost"
        anchors.fill: parent
        anchors.margins: 8
        anchors.bottomMargin: 8 + PhoneSystem.safeBottom
        radius: 20
        color: Qt.alpha(root.dark ? "#1E2230" : "white", 0.72)
        border.width: 1
        border.color: Qt.alpha(root.ink, 0.08)
    }

    Column {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 12

        Column {
            width: parent.width
            spacing: 2
            visible: (root.model?.sliderVisible ?? false)
            Slider {
                id: slider
                objectName: "mushafSlider"
                width: parent.width
                from: 0
                to: Math.max(1, (root.model?.durationMs ?? 0))
                value: Math.max(0, Math.min((root.model?.positionMs ?? 0), (root.model?.durationMs ?? 0)))
                onPressedChanged: pressed ? root.model?.sliderPressed() : root.model?.sliderReleased(value)
                onMoved: root.model?.sliderMoved(value)
                background: Rectangle {
                    x: slider.leftPadding
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: slider.availableWidth
                    height: 3
                    radius: 1.5
                    color: Qt.alpha(root.gold, 0.25)
                    Rectangle {
                        width: slider.visualPosition * parent.width
                        height: parent.height
                        radius: 1.5
                        color: root.gold
                    }
                }
                handle: Rectangle {
                    x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: 12
                    height: 12
                    radius: 6
                    color: root.gold
                }
            }
            Item {
                width: parent.width
                height: 20
                QuranText {
                    objectName: "mushafPositionLabel"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: (root.model?.positionLabel ?? "")
                    size: 10
                    color: root.timeColor
                }
                Rectangle {
                    anchors.centerIn: parent
                    visible: (root.model?.ayahChip ?? "").length > 0
                    width: chip.implicitWidth + 16
                    height: 20
                    radius: 10
                    color: Qt.alpha(root.gold, 0.14)
                    QuranText {
                        id: chip
                        objectName: "mushafAyahChip"
                        anchors.centerIn: parent
                        text: (root.model?.ayahChip ?? "")
                        size: 10
                        weight: 600
                        color: root.gold
                    }
                }
                QuranText {
                    objectName: "mushafDurationLabel"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: (root.model?.durationLabel ?? "")
                    size: 10
                    color: root.timeColor
                }
            }
        }

        Item {
            width: parent.width
            height: 56

            PanelButton {
                objectName: "mushafPanelNext"
                anchors.left: parent.left
                icon: "chevron_left"
                size: 32
                enabledAction: (root.model?.panelNextEnabled ?? false)
                Accessible.name: "Next page"
                onPressed: root.model?.goToPage((root.model?.currentPage ?? 0) + 1)
            }
            Row {
                anchors.centerIn: parent
                spacing: 6
                Rectangle {
                    objectName: "mushafReciterChip"
                    anchors.verticalCenter: parent.verticalCenter
                    width: chipRow.implicitWidth + 16
                    height: 30
                    radius: 15
                    color: Qt.alpha(root.gold, 0.14)
                    Accessible.role: Accessible.Button
                    Accessible.name: chipText.text
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 4
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "mic"
                            size: 14
                            color: root.gold
                        }
                        QuranText {
                            id: chipText
                            objectName: "mushafReciterChipLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: (root.model?.reciterChip ?? "")
                            size: 11
                            weight: 600
                            color: root.gold
                        }
                    }
                    TapHandler {
                        onTapped: {
                            root.model?.sheetOpened()
                            PhoneNavigator.openSheet("MushafReciterSheet", { model: root.model })
                        }
                    }
                }
                PanelButton {
                    objectName: "mushafReplay"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "replay_10"
                    enabledAction: (root.model?.skipEnabled ?? false)
                    Accessible.name: "Back ten seconds"
                    onPressed: root.model?.skip(false)
                }
                Rectangle {
                    objectName: "mushafPanelPlay"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 52
                    height: 52
                    radius: 26
                    color: Theme.colors.primary
                    border.width: root.dark ? 1 : 0
                    border.color: Qt.alpha("white", 0.2)
                    Accessible.role: Accessible.Button
                    Accessible.name: (root.model?.playing ?? false) ? "Pause" : "Play"
                    AppSpinner {
                        anchors.centerIn: parent
                        visible: (root.model?.audioLoading ?? false)
                        size: 20
                        color: Theme.colors.onPrimary
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !(root.model?.audioLoading ?? false)
                        name: (root.model?.playing ?? false) ? "pause" : "play_arrow"
                        size: 28
                        color: Theme.colors.onPrimary
                    }
                    TapHandler { onTapped: root.model?.toggleAudio() }
                }
                PanelButton {
                    objectName: "mushafForward"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "forward_10"
                    enabledAction: (root.model?.skipEnabled ?? false)
                    Accessible.name: "Forward ten seconds"
                    onPressed: root.model?.skip(true)
                }
            }
            PanelButton {
                objectName: "mushafPanelPrevious"
                anchors.right: parent.right
                icon: "chevron_right"
                size: 32
                enabledAction: (root.model?.panelPreviousEnabled ?? false)
                Accessible.name: "Previous page"
                onPressed: root.model?.goToPage((root.model?.currentPage ?? 0) - 1)
            }
        }
    }
}
