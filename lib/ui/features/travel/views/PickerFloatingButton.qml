import QtQuick
import Miqvera

// A square floating button of the home picker over the map.
Rectangle {
    id: root

    property string icon
    property bool busy: false

    signal pressed()

    width: 44
    height: 44
    radius: 12
    color: Theme.colors.backgroundCard
    border.width: 1
    border.color: Qt.rgba(0, 0, 0, 0.06)
    Accessible.role: Accessible.Button

    AppIcon {
        anchors.centerIn: parent
        visible: !root.busy
        name: root.icon
        size: 22
        color: Theme.colors.textPrimary
    }
    AppSpinner {
        anchors.centerIn: parent
        visible: root.busy
        size: 18
        strokeWidth: 2
    }
    TapHandler { onTapped: root.pressed() }
}
