import QtQuick
import Miqvera

// A settings row: the icon in a rounded box, the title over the subtitle and
// a chevron, on a card. The whole card is one tap.
AppCard {
    id: root

    property string icon
    property string title
    property string subtitle

    signal tapped()

    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: title

    AppListTile {
        id: tile
        width: parent.width
        title: root.title
        subtitle: root.subtitle
        onTap: root.tapped()
        leading: SettingIconBox { icon: root.icon }
        trailing: AppIcon {
            name: "chevron_right"
            size: 22
            color: Theme.colors.textTertiary
        }
    }
}
