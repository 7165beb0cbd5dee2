import QtQuick
import Miqvera

// A choice chip of the iOS widget options: a label, optionally after a small
// outlined colour circle, filled while selected. A tap always reports.
Item {
    id: chip

    property string label
    property bool selected: false
    property bool hasAvatar: false
    property color avatarColor: "transparent"
    signal tapped()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checked: selected

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: chip.selected ? AppColors.withOpacity(Theme.colors.primary, 0.16) : "transparent"
        border.width: 1
        border.color: chip.selected ? Theme.colors.primary : AppColors.withOpacity(Theme.colors.textTertiary, 0.5)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Rectangle {
            visible: chip.hasAvatar
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: chip.avatarColor
            border.width: 1
            border.color: AppColors.withOpacity(Theme.colors.textTertiary, 0.6)
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            style: AppTypography.base(chip.selected ? 600 : 500, 13)
            color: chip.selected ? Theme.colors.primary : Theme.colors.textPrimary
        }
    }
    TapHandler { onTapped: chip.tapped() }
}
