import QtQuick
import Miqvera

// A pill that toggles one option: on, a check and the label in the positive
// ink on its soft fill; off, a plus and the label on a hairline outline. It
// answers taps only while actionEnabled (the owner then flips `on`).
Rectangle {
    id: root

    property string label
    property bool on
    property bool actionEnabled: true
    signal tapped()

    implicitWidth: content.implicitWidth + 2 * 12
    implicitHeight: content.implicitHeight + 2 * 6
    radius: height / 2
    color: on ? Theme.desktopPalette.positiveSoft : "transparent"
    border.width: on ? 0 : 1
    border.color: Theme.desktopPalette.lineStrong
    opacity: actionEnabled ? 1 : 0.5
    Behavior on color { ColorAnimation { duration: 140 } }
    Behavior on opacity { NumberAnimation { duration: 140 } }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        GlyphIcon {
            glyph: root.on ? "check" : "plus"
            size: 13
            color: root.on ? Theme.desktopPalette.positiveText : Theme.desktopPalette.text3
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            objectName: "chipLabel"
            text: root.label
            style: DesktopType.sans(12.5, 600)
            color: root.on ? Theme.desktopPalette.positiveText : Theme.desktopPalette.text2
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    DesktopPressable {
        radius: root.radius
        actionEnabled: root.actionEnabled
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: root.on
        Accessible.name: root.label + " alert"
        Accessible.onToggleAction: activate()
        onActivated: root.tapped()
    }
}
