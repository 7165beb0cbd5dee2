import QtQuick
import QtQuick.Controls
import Miqvera

// A round chip of the counter's header: a white icon with its tooltip, on a
// gold wash while it is switched on.
Item {
    id: root

    property string icon
    property string tooltip
    property bool highlighted: false

    signal pressed()

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: tooltip

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.highlighted ? Qt.rgba(0xD4 / 255, 0xAF / 255, 0x37 / 255, 0.28)
                                : Qt.rgba(1, 1, 1, area.pressed ? 0.24 : 0.14)
    }
    AppIcon {
        anchors.centerIn: parent
        name: root.icon
        size: 20
        color: "white"
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.pressed()
    }
    ToolTip.visible: area.containsMouse
    ToolTip.text: root.tooltip
    ToolTip.delay: 500
}
