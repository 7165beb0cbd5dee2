import QtQuick
import Miqvera

// While the position and the first heading are awaited: a faint dial
// turning once every 12 s, three rings pulsing out of a mosque disc, and
// the words below.
Column {
    id: root

    property bool running: true
    property string dialSvg
    property real pulse
    property real turn

    spacing: 12

    NumberAnimation on pulse {
        from: 0
        to: 1
        duration: 2400
        loops: Animation.Infinite
        running: root.running
    }
    NumberAnimation on turn {
        from: 0
        to: 360
        duration: 12000
        loops: Animation.Infinite
        running: root.running
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 220
        height: 220

        PrayerSvgIcon {
            anchors.centerIn: parent
            width: 200
            height: 200
            size: 200
            svg: root.dialSvg
            color: Theme.colors.primary
            opacity: Theme.dark ? 0.06 : 0.04
            rotation: root.turn
        }

        Repeater {
            model: 3
            Rectangle {
                id: ring
                required property int index
                // Each ring's share of the pulse: [0, 0.67], [0.33, 1], [0.66, 1].
                readonly property real start: ring.index * 0.33
                readonly property real end: Math.min(1, 0.67 + ring.index * 0.33)
                readonly property real t: Math.max(0, Math.min(1, (root.pulse - ring.start) / (ring.end - ring.start)))
                readonly property real eased: 1 - Math.pow(1 - ring.t, 3)
                anchors.centerIn: parent
                width: 160
                height: 160
                radius: 80
                color: "transparent"
                border.width: 1.5
                border.color: Theme.colors.primary
                scale: 0.2 + 0.8 * ring.eased
                opacity: 0.7 * (1 - ring.eased)
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 96
            height: 96
            radius: 48
            color: Qt.alpha(Theme.colors.primary, 0.16)
        }
        Rectangle {
            anchors.centerIn: parent
            width: 72
            height: 72
            radius: 36
            color: Theme.colors.primary
            AppIcon {
                anchors.centerIn: parent
                name: "mosque"
                size: 34
                color: Theme.colors.onPrimary
            }
        }
    }

    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Finding your location"
        style: AppTypography.base(600, 17)
        color: Theme.colors.textPrimary
    }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Detecting direction to Qibla..."
        style: AppTypography.base(400, 14)
        color: Theme.colors.textSecondary
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "بِسْمِ ٱللَّهِ"
        font.family: AppFonts.amiri
        font.pixelSize: 22
        color: Qt.alpha(Theme.colors.primary, 0.5)
    }
}
