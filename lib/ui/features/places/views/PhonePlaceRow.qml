import QtQuick
import Miqvera

// One place of the phone's list: the name over its region, and a chevron.
Item {
    id: root

    property string label
    property string secondary
    property string accessibleName
    signal tapped()

    implicitHeight: Math.max(52, texts.implicitHeight + 20)
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: root.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.primary
        opacity: tap.pressed ? 0.08 : 0
    }
    Column {
        id: texts
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 16 - 44
        spacing: 1
        AppText {
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.label
            style: AppTypography.base(500, 15)
            color: Theme.colors.textPrimary
        }
        AppText {
            objectName: "placeRowSecondary"
            visible: root.secondary.length > 0
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.secondary
            style: AppTypography.bodySmall
            color: Theme.colors.textSecondary
        }
    }
    AppIcon {
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 22
        color: Theme.colors.textTertiary
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: 16
        width: parent.width - 32
        height: 1
        color: AppColors.withOpacity(Theme.colors.textTertiary, 0.12)
    }
    TapHandler { id: tap; onTapped: root.tapped() }
}
