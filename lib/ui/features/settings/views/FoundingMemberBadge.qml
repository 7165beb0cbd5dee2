import QtQuick
import Miqvera

// The gold pill of a founding member: a star, and the words while expanded.
// The compact form opens and closes on a tap; the full form takes no taps.
Item {
    id: root

    property alias fontSize: badgeState.fontSize
    property alias compact: badgeState.compact
    readonly property bool expanded: badgeState.expanded

    readonly property real _sidePadding: badgeState.expanded ? 8 : 4
    // White is 2:1 on this gold; the words take the dark ink that reads on it.
    readonly property color ink: AppColors.textOn("#D4AF37")

    // The size follows the content without clipping it: the pill grows over
    // 300 ms and the words appear as it does.
    implicitWidth: content.implicitWidth + 2 * _sidePadding
    implicitHeight: content.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
    Accessible.role: badgeState.tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: "Founding Member"

    FoundingMemberBadgeState {
        id: badgeState
    }

    SoftShadow {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(0xD4 / 255, 0xAF / 255, 0x37 / 255, 0.3)
        offsetY: 1
        blur: 4
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#D4AF37" }
            GradientStop { position: 1; color: "#E6C888" }
        }
    }
    Row {
        id: content
        x: root._sidePadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: badgeState.expanded ? 3 : 0
        AppIcon {
            objectName: "foundingStar"
            anchors.verticalCenter: parent.verticalCenter
            name: "star_rounded"
            size: badgeState.starSize
            color: root.ink
        }
        AppText {
            objectName: "foundingWords"
            anchors.verticalCenter: parent.verticalCenter
            visible: badgeState.expanded
            text: "Founding Member"
            style: AppTypography.base(700, badgeState.fontSize)
            font.letterSpacing: 0.3
            color: root.ink
        }
    }
    TapHandler {
        enabled: badgeState.tappable
        onTapped: badgeState.tap()
    }
}
