import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// A prayer's minute shift: a pill with the name, a minus button, the value
// and a plus button. A shift other than zero is highlighted. It writes a
// local setting only, so it stays usable while the page is busy.
Rectangle {
    id: root

    property var row
    signal stepped(int step)

    implicitWidth: content.implicitWidth + 2 * 6
    implicitHeight: 34
    radius: height / 2
    color: row.shifted ? Theme.desktopPalette.highlightSoft : Theme.desktopPalette.card
    border.width: 1
    border.color: row.shifted ? Theme.desktopPalette.highlight : Theme.desktopPalette.line

    Accessible.role: Accessible.Grouping
    Accessible.name: row.accessibleName

    component StepButton: Rectangle {
        id: button
        property string glyph
        property string tip
        property int step
        width: 24
        height: 24
        radius: 12
        color: pressable.pressed ? Theme.desktopPalette.fill : pressable.hovered ? Theme.desktopPalette.raised : "transparent"
        GlyphIcon {
            anchors.centerIn: parent
            glyph: button.glyph
            size: 13
            color: Theme.desktopPalette.text2
        }
        DesktopPressable {
            id: pressable
            radius: 12
            Accessible.name: button.tip + ", " + root.row.accessibleName
            onActivated: root.stepped(button.step)
        }
        Controls.ToolTip.visible: pressable.hovered || pressable.activeFocus
        Controls.ToolTip.text: tip
        Controls.ToolTip.delay: 500
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 2

        AppText {
            text: root.row.label
            leftPadding: 8
            rightPadding: 4
            style: DesktopType.sans(12.5, 500)
            color: Theme.desktopPalette.text2
            anchors.verticalCenter: parent.verticalCenter
        }
        StepButton {
            objectName: "earlier_" + root.row.key
            glyph: "minus"
            tip: "One minute earlier"
            step: -1
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            objectName: "offset_" + root.row.key
            width: 30
            horizontalAlignment: Text.AlignHCenter
            text: root.row.valueText
            style: DesktopType.sans(12.5, 600)
            color: root.row.shifted ? Theme.desktopPalette.highlight : Theme.desktopPalette.text3
            anchors.verticalCenter: parent.verticalCenter
        }
        StepButton {
            objectName: "later_" + root.row.key
            glyph: "plus"
            tip: "One minute later"
            step: 1
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
