import QtQuick
import Miqvera

// The counter's bottom panel: the current dhikr (a tap opens the selector),
// the mode switch and, for the bead string, the style picker.
Rectangle {
    id: root

    required property TasbihCounterModel model

    implicitHeight: column.implicitHeight + 20 + 16 + PhoneSystem.safeBottom
    color: Theme.colors.backgroundCard
    radius: 24
    // Only the top corners are rounded: the lower ones hide below the screen.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.radius
        color: parent.color
    }

    Column {
        id: column
        x: 16
        y: 20
        width: root.width - 32
        spacing: 14

        Item {
            id: dhikrCard
            objectName: "tasbihDhikrCard"
            width: parent.width
            // The Arabic line in the Quran face is tall: the card grows with it.
            height: Math.max(64, dhikrWords.implicitHeight + 8)
            Accessible.role: Accessible.Button
            Accessible.name: root.model.dhikrName

            Rectangle {
                id: sparkle
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                radius: 14
                color: Qt.alpha(Theme.colors.primary, 0.1)
                AppIcon {
                    anchors.centerIn: parent
                    name: "auto_awesome"
                    size: 24
                    color: Theme.colors.primary
                }
            }
            Column {
                id: dhikrWords
                anchors.left: sparkle.right
                anchors.leftMargin: 14
                anchors.right: chevron.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                AppText {
                    objectName: "tasbihDhikrName"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.model.dhikrName
                    textFormat: Text.PlainText
                    style: AppTypography.base(700, 16)
                    color: Theme.colors.textPrimary
                }
                Text {
                    objectName: "tasbihDhikrArabic"
                    width: parent.width
                    visible: text.length > 0
                    wrapMode: Text.Wrap
                    text: root.model.dhikrArabic
                    textFormat: Text.PlainText
                    font.family: AppFonts.quran
                    font.pixelSize: 18
                    // Aligned with the name above, not by the script's direction.
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.colors.textSecondary
                }
            }
            AppIcon {
                id: chevron
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 24
                color: Theme.colors.textSecondary
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.model.openSelector()
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Repeater {
                model: [{ label: "Simple", icon: "radio_button_checked", beads: false, name: "tasbihModeSimple" },
                        { label: "Beads", icon: "touch_app", beads: true, name: "tasbihModeBeads" }]
                Rectangle {
                    id: modeButton
                    required property var modelData
                    readonly property bool active: root.model.beadMode === modelData.beads
                    objectName: modelData.name
                    width: modeRow.implicitWidth + 32
                    height: 40
                    radius: 20
                    color: active ? Theme.colors.primary : "transparent"
                    border.width: active ? 0 : 1
                    border.color: Qt.alpha(Theme.colors.textSecondary, 0.3)
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    Row {
                        id: modeRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modeButton.modelData.icon
                            size: 18
                            color: modeButton.active ? Theme.colors.onPrimary : Theme.colors.textSecondary
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modeButton.modelData.label
                            style: AppTypography.base(600, 14)
                            color: modeButton.active ? Theme.colors.onPrimary : Theme.colors.textSecondary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.model.setBeadMode(modeButton.modelData.beads)
                    }
                }
            }
        }

        ListView {
            objectName: "tasbihStylePicker"
            visible: root.model.beadMode
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, contentWidth)
            height: visible ? 56 : 0
            orientation: ListView.Horizontal
            spacing: 10
            interactive: contentWidth > width
            model: root.model.beadStyles
            delegate: Item {
                id: thumbnail
                required property int index
                required property var modelData
                objectName: "tasbihStyle_" + index
                width: 48
                height: 56
                Accessible.role: Accessible.Button
                Accessible.name: modelData.name
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    radius: 24
                    color: "transparent"
                    border.width: root.model.beadStyleIndex === thumbnail.index ? 2 : 0
                    border.color: Theme.colors.primary
                    BeadThumbnailPainter {
                        anchors.fill: parent
                        anchors.margins: 3
                        beadType: thumbnail.modelData.beadType || "solid"
                        primary: thumbnail.modelData.primary
                        secondary: thumbnail.modelData.secondary
                        highlight: thumbnail.modelData.highlight
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.chooseStyle(thumbnail.index)
                }
            }
        }
    }
}
