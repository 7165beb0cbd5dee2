import QtQuick
import Miqvera

// A tappable row of a card: the icon in its square, the label, and either a
// value with the open-outside arrow (a link) or a chevron (a page).
Item {
    id: row

    property string icon
    property string label
    property string value
    property bool opensPage: false

    signal tapped()

    implicitHeight: Math.max(34, labelText.implicitHeight, valueText.visible ? valueText.implicitHeight : 0) + 28
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.colors.primary
        opacity: tap.pressed ? 0.08 : 0
    }
    AboutIconBadge {
        id: badge
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        icon: row.icon
        iconSize: 17
    }
    AppText {
        id: labelText
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: valueText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.Wrap
        text: row.label
        style: AppTypography.base(500, 14)
        color: Theme.colors.textPrimary
    }
    AppText {
        id: valueText
        objectName: "rowValue"
        visible: !row.opensPage
        anchors.right: trailing.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        // An address has no spaces to wrap at: it breaks anywhere when even
        // most of the row cannot hold it.
        width: row.opensPage ? 0 : Math.min(implicitWidth, row.width * 0.6)
        wrapMode: Text.WrapAnywhere
        text: row.value
        style: AppTypography.base(500, 13)
        color: Theme.colors.primary
    }
    AppIcon {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        name: row.opensPage ? "chevron_right" : "open_in_new"
        size: row.opensPage ? 20 : 13
        color: row.opensPage ? Theme.colors.textSecondary : Theme.colors.primary
    }
    TapHandler {
        id: tap
        onTapped: row.tapped()
    }
}
