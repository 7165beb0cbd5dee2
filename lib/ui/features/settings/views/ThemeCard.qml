import QtQuick
import Miqvera

// One theme on the selector: a sample in the theme's own colours over its
// names on the screen's card colour. The selected card has the thick primary
// border and the check; a signature card keeps a faint gold border.
Item {
    id: card

    required property string themeId
    required property string name
    required property string description
    required property string arabicName
    required property bool signature
    required property color samplePrimary
    required property color sampleAccent
    required property color sampleAccentSecondary
    required property bool selected
    required property bool showCurrent

    signal tapped()

    // The sample keeps its size; the names below take what the text size needs.
    property real sampleHeight: width * 0.7

    implicitHeight: sampleHeight + 8 + names.implicitHeight + 10

    objectName: "themeCard_" + themeId
    Accessible.role: Accessible.Button
    Accessible.name: name

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.colors.backgroundCard
    }
    // The sample: rounded at the top only.
    Rectangle {
        width: parent.width
        height: card.sampleHeight
        radius: 16
        color: card.samplePrimary
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 16
            color: card.samplePrimary
        }
        Row {
            x: 12
            y: 12
            spacing: 6
            Rectangle {
                width: 16
                height: 16
                radius: 4
                color: Qt.rgba(1, 1, 1, 0.3)
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 6
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.3)
            }
        }
        Row {
            x: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            spacing: 6
            Repeater {
                model: [card.sampleAccent, card.sampleAccentSecondary]
                Rectangle {
                    required property color modelData
                    width: 14
                    height: 14
                    radius: 7
                    color: modelData
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.5)
                }
            }
        }
        Rectangle {
            objectName: "themeCheck"
            visible: card.selected
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            width: 26
            height: 26
            radius: 13
            color: "white"
            AppIcon {
                anchors.centerIn: parent
                name: "check"
                size: 18
                color: card.samplePrimary
            }
        }
    }
    Column {
        id: names
        x: 12
        y: card.sampleHeight + 8
        width: parent.width - 24
        spacing: 2
        Row {
            width: parent.width
            spacing: 6
            AppText {
                id: nameText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - (currentChip.visible ? currentChip.width + 6 : 0))
                wrapMode: Text.WordWrap
                text: card.name
                style: AppTypography.base(600, 14)
                color: Theme.colors.textPrimary
            }
            Rectangle {
                id: currentChip
                objectName: "currentChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.showCurrent
                width: currentText.implicitWidth + 10
                height: currentText.implicitHeight + 2
                radius: 6
                color: AppColors.withOpacity(Theme.colors.primary, 0.12)
                AppText {
                    id: currentText
                    anchors.centerIn: parent
                    text: "Current"
                    style: AppTypography.base(600, 9)
                    color: Theme.colors.primary
                }
            }
        }
        AppText {
            width: parent.width
            wrapMode: Text.WordWrap
            text: card.description
            style: AppTypography.base(400, 11)
            color: Theme.colors.textSecondary
        }
        Text {
            objectName: "themeArabicName"
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: card.arabicName
            font.family: AppFonts.quran
            font.pixelSize: 13 * KitTextScale.scale
            color: Theme.colors.textTertiary
        }
    }
    Rectangle {
        objectName: "themeCardBorder"
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: card.selected ? 3 : card.signature ? 1.5 : 0
        border.color: card.selected ? Theme.colors.primary
                                    : card.signature ? Qt.rgba(0xD4 / 255, 0xAF / 255, 0x37 / 255, 0.5) : "transparent"
        Behavior on border.width { NumberAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }
    }
    TapHandler {
        onTapped: card.tapped()
    }
}
