import QtQuick
import Miqvera

// The white pill that moves the journey on: label and a forward arrow, or a
// spinner while busy (taps then do nothing).
OnbPill {
    id: root

    property string label
    property bool busy: false
    readonly property color ink: "#10131C"

    height: 54
    enabled: !busy
    Accessible.name: label

    Row {
        anchors.centerIn: parent
        spacing: 8
        visible: !root.busy
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            style: AppTypography.base(600, 16)
            color: root.ink
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_forward_rounded"
            size: 19
            color: root.ink
        }
    }
    AppSpinner {
        objectName: "primaryButtonSpinner"
        anchors.centerIn: parent
        visible: root.busy
        size: 20
        strokeWidth: 2
        color: root.ink
    }
}
