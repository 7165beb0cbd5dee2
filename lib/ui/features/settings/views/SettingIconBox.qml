import QtQuick
import Miqvera

// The rounded square that carries a settings row's or card's icon: the icon
// in a colour on that colour, faint.
Rectangle {
    id: root

    property string icon
    property color tint: Theme.colors.primary

    width: 40
    height: 40
    radius: 10
    color: AppColors.withOpacity(tint, 0.1)

    AppIcon {
        objectName: "settingIcon"
        anchors.centerIn: parent
        name: root.icon
        size: 22
        color: root.tint
    }
}
