import QtQuick
import Miqvera

// A full-width text button. While loading it shows only a spinner and
// ignores presses.
Item {
    id: root

    property string label
    property bool secondary: false
    property bool loading: false
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    signal pressed()

    implicitWidth: 200
    height: 52
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (!root.loading) root.pressed()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root.secondary ? "transparent" : Theme.colors.primary
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root.secondary ? Theme.colors.textPrimary : "white"
        opacity: tap.pressed && !root.loading ? 0.12 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    QuranText {
        objectName: "quranButtonLabel"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 24)
        horizontalAlignment: Text.AlignHCenter
        visible: !root.loading
        text: root.label
        size: 14
        lineHeight: 22
        weight: 600
        color: root.secondary ? Theme.colors.textSecondary : root.palette.onPrimary
    }
    AppSpinner {
        objectName: "quranButtonSpinner"
        anchors.centerIn: parent
        visible: root.loading
        size: 20
        strokeWidth: 2
        color: root.secondary ? Theme.colors.textSecondary : root.palette.onPrimary
    }
    TapHandler {
        id: tap
        enabled: !root.loading
        onTapped: root.pressed()
    }
}
