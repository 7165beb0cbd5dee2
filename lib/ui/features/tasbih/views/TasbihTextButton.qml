import QtQuick
import Miqvera

// A dialog's text button in a colour of its own; a disabled one is faint and
// ignores taps.
Item {
    id: root

    property string label
    property color color: Theme.colors.textSecondary
    property int weight: 500
    signal pressed()

    implicitWidth: text.implicitWidth + 24
    implicitHeight: 40
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.color
        opacity: tap.pressed ? 0.10 : 0
    }
    AppText {
        id: text
        anchors.centerIn: parent
        text: root.label
        style: AppTypography.base(root.weight, 14)
        color: root.color
    }
    TapHandler {
        id: tap
        enabled: root.enabled
        onTapped: root.pressed()
    }
}
