import QtQuick
import Miqvera

// The compass dial turned by the difference between the Qibla's bearing and
// the heading, so its top arm and the Kaaba mark on it point the way; the
// fixed index at the top is where the phone points. Gold with a halo and
// "Facing the Kaaba" when the two meet.
Item {
    id: root

    property QiblaModel model
    property color gold
    readonly property bool aligned: model.aligned
    readonly property real dialSize: 0.85 * width

    QiblaDigitalHeader {
        id: digitalHeader
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        model: root.model
    }

    Item {
        id: stack
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: digitalHeader.bottom
        anchors.topMargin: 8
        width: root.dialSize * 1.06
        height: width + 44

        Rectangle {
            id: halo
            objectName: "qiblaHalo"
            width: parent.width
            height: width
            radius: width / 2
            color: "transparent"
            border.width: root.aligned ? 1.5 : 1
            border.color: root.aligned ? Qt.alpha(root.gold, 0.45) : Qt.alpha(Theme.colors.primary, 0.12)
            Behavior on border.color { ColorAnimation { duration: 400 } }
            RadialGlow {
                anchors.fill: parent
                color: root.aligned ? root.gold : Theme.colors.primary
                centreOpacity: root.aligned ? 0.14 : 0.08
                middleOpacity: root.aligned ? 0.07 : 0.04
                middleStop: 0.5
            }
        }

        // The phone's heading: a fixed index over the top of the dial.
        AppIcon {
            objectName: "qiblaHeadingIndex"
            anchors.horizontalCenter: halo.horizontalCenter
            anchors.bottom: halo.top
            anchors.bottomMargin: -size * 0.35
            name: "arrow_drop_down"
            size: 40
            color: root.aligned ? root.gold : Theme.colors.textPrimary
        }

        // Cross-fading tints when the alignment changes.
        Item {
            id: dial
            objectName: "qiblaDial"
            anchors.centerIn: halo
            width: root.dialSize
            height: root.dialSize
            // Continuous across north: the animation always takes the short way.
            rotation: root.model.dialRotation
            Behavior on rotation { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

            PrayerSvgIcon {
                anchors.fill: parent
                size: root.dialSize
                svg: root.model.dialSvg
                color: Qt.alpha(Theme.colors.textSecondary, 0.5)
                opacity: root.aligned ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 300 } }
            }
            PrayerSvgIcon {
                anchors.fill: parent
                size: root.dialSize
                svg: root.model.dialSvg
                color: root.gold
                opacity: root.aligned ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 300 } }
            }
            // The Kaaba over the rose's long arm: a black cube with its gold band.
            Rectangle {
                objectName: "qiblaKaabaMark"
                readonly property real side: Math.max(18, dial.width * 0.1)
                x: (dial.width - side) / 2
                y: dial.height * 44 / 256 - side / 2
                width: side
                height: side
                radius: side * 0.12
                color: "#16161A"
                border.width: 1.5
                border.color: root.gold
                Rectangle {
                    x: 0
                    y: parent.height * 0.26
                    width: parent.width
                    height: parent.height * 0.14
                    color: root.gold
                }
            }
        }

        Rectangle {
            id: dot
            anchors.centerIn: halo
            width: 16
            height: 16
            radius: 8
            color: root.aligned ? root.gold : Theme.colors.primary
            Behavior on color { ColorAnimation { duration: 300 } }
            Rectangle {
                anchors.centerIn: parent
                width: 28
                height: 28
                radius: 14
                z: -1
                color: Qt.alpha(dot.color, 0.3)
            }
        }

        Rectangle {
            objectName: "qiblaFacingPill"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: pillText.implicitWidth + 28
            height: 32
            radius: 16
            color: Qt.alpha(root.gold, 0.15)
            opacity: root.aligned ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 350 } }
            AppText {
                id: pillText
                anchors.centerIn: parent
                text: "Facing the Kaaba"
                style: AppTypography.base(600, 13)
                color: root.gold
            }
        }
    }
}
