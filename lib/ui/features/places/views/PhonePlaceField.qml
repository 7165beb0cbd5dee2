import QtQuick
import QtQuick.Controls
import Miqvera

// A text field of the phone's place pages: a rounded card with a leading
// icon, outlined in the primary colour while focused.
TextField {
    id: root

    property string icon

    leftPadding: 46
    rightPadding: 14
    topPadding: 14
    bottomPadding: 14
    color: Theme.colors.textPrimary
    placeholderTextColor: Theme.colors.textTertiary
    selectionColor: AppColors.withOpacity(Theme.colors.primary, 0.25)
    selectedTextColor: Theme.colors.textPrimary
    font.family: AppTypography.bodyMedium.font.family
    font.pixelSize: 15 * KitTextScale.scale

    cursorDelegate: Rectangle {
        width: 1.5
        color: Theme.colors.primary
        visible: root.activeFocus && root.cursorVisible
    }
    background: Rectangle {
        radius: 16
        color: Theme.colors.backgroundCard
        border.width: root.activeFocus ? 1.5 : 1
        border.color: root.activeFocus ? Theme.colors.primary : AppColors.withOpacity(Theme.colors.textTertiary, 0.3)
        AppIcon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 22
            color: root.activeFocus ? Theme.colors.primary : Theme.colors.textTertiary
        }
    }
}
