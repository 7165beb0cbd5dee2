import QtQuick
import Miqvera

// The recitation card: the reciter chooser, the title and status, and the
// transport (a spinner while loading, else pause while playing, else play).
Rectangle {
    id: root

    property string title
    property string subtitle
    property bool playing: false
    property bool loading: false
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    readonly property int transport: QuranKit.transport(loading, playing)
    signal playPauseRequested()
    signal chooseReciterRequested()
    signal tapped()

    implicitWidth: 342
    height: Math.max(64, texts.implicitHeight + 24)
    radius: 16
    color: Theme.colors.backgroundCard

    QuranIconButton {
        id: reciter
        objectName: "quranMiniPlayerReciter"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        icon: "headphones"
        tooltip: "Choose reciter"
        boxSize: 40
        iconColor: root.palette.accent
        background: root.palette.tint
        action: () => root.chooseReciterRequested()
    }
    Column {
        id: texts
        anchors.left: reciter.right
        anchors.leftMargin: 12
        anchors.right: transportSlot.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        QuranText {
            width: parent.width
            text: root.title
            size: 12
            lineHeight: 18
            color: Theme.colors.textPrimary
            maximumLineCount: 1
        }
        QuranText {
            width: parent.width
            text: root.subtitle
            size: 10
            lineHeight: 16
            color: Theme.colors.textSecondary
            maximumLineCount: 1
        }
        TapHandler { onTapped: root.tapped() }
    }
    Item {
        id: transportSlot
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40

        AppSpinner {
            objectName: "quranMiniPlayerSpinner"
            anchors.centerIn: parent
            visible: root.transport === QuranKit.Spinner
            size: 24
            strokeWidth: 2
            color: root.palette.accent
        }
        Rectangle {
            objectName: "quranMiniPlayerPause"
            anchors.fill: parent
            visible: root.transport === QuranKit.Pause
            radius: 12
            color: Theme.colors.primary
            Accessible.role: Accessible.Button
            Accessible.name: "Pause recitation"
            AppIcon {
                anchors.centerIn: parent
                name: "pause"
                size: 20
                color: Theme.colors.onPrimary
            }
            TapHandler { onTapped: root.playPauseRequested() }
        }
        QuranIconButton {
            objectName: "quranMiniPlayerPlay"
            anchors.fill: parent
            visible: root.transport === QuranKit.Play
            icon: "play"
            tooltip: "Play recitation"
            boxSize: 40
            iconColor: root.palette.onPrimary
            background: Theme.colors.primary
            action: () => root.playPauseRequested()
        }
    }
}
