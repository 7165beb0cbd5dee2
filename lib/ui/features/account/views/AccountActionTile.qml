import QtQuick
import Miqvera

// An action row of the account page: the icon in a tinted rounded square,
// the title over the subtitle, and a chevron, or a ring while its action
// runs (the row then takes no taps). Destructive rows draw the icon and
// title in the theme's error colour.
AppCard {
    id: root

    property string icon
    property string title
    property string subtitle
    property bool destructive: false
    property bool busy: false

    readonly property color _accent: destructive ? Theme.colors.error : Theme.colors.primary

    signal tapped()

    padding: 0
    implicitHeight: Math.max(72, texts.implicitHeight + 28)
    Accessible.role: Accessible.Button
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root._accent
        opacity: tap.pressed ? 0.08 : 0
    }
    Rectangle {
        id: iconBox
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 10
        color: AppColors.withOpacity(root._accent, 0.1)
        AppIcon {
            anchors.centerIn: parent
            name: root.icon
            size: 22
            color: root._accent
        }
    }
    Column {
        id: texts
        anchors.left: iconBox.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            width: parent.width
            elide: Text.ElideRight
            text: root.title
            style: AppTypography.base(600, 15)
            color: root.destructive ? Theme.colors.error : Theme.colors.textPrimary
        }
        AppText {
            objectName: root.objectName + "Subtitle"
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.subtitle
            style: AppTypography.base(400, 12)
            color: Theme.colors.textSecondary
        }
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        AppIcon {
            anchors.centerIn: parent
            visible: !root.busy
            name: "chevron_right"
            size: 22
            color: Theme.colors.textTertiary
        }
        AppSpinner {
            objectName: root.objectName + "Ring"
            anchors.centerIn: parent
            visible: root.busy
            size: 20
            strokeWidth: 2
            color: Theme.colors.error
        }
    }
    TapHandler {
        id: tap
        enabled: !root.busy
        onTapped: root.tapped()
    }
}
