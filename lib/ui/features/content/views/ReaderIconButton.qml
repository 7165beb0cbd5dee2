import QtQuick
import Miqvera

// A round glyph button of a reader; a disabled one is drawn faint and
// ignores taps.
Item {
    id: root

    property string icon
    property color color: Theme.colors.textPrimary
    property bool active: true
    signal pressed()

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: icon

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.color
        opacity: tap.pressed && root.active ? 0.12 : 0
    }
    AppIcon {
        anchors.centerIn: parent
        name: root.icon
        size: 24
        color: root.active ? root.color : Qt.alpha(Theme.colors.textTertiary, 0.4)
    }
    TapHandler {
        id: tap
        enabled: root.active
        onTapped: root.pressed()
    }
}
