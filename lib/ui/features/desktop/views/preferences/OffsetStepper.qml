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
        color: tap.pressed ? Theme.desktopPalette.fill : hover.hovered ? Theme.desktopPalette.raised : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: tip
        Accessible.onPressAction: root.stepped(step)
        GlyphIcon {
            anchors.centerIn: parent
            glyph: button.glyph
            size: 13
            color: Theme.desktopPalette.text2
        }
        TapHandler { id: tap; onTapped: root.stepped(button.step) }
        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        Controls.ToolTip.visible: hover.hovered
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
