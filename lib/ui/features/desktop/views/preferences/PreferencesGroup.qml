import QtQuick
import Miqvera

// One group of the Preferences page: the title as an eyebrow heading over a
// card. Rows (PreferencesRow) stack without padding, each after the first
// behind a hairline that leaves the icon column clear; a group of pickers
// sets padded and gets an evenly padded card instead.
Column {
    id: root

    property string title
    property bool padded: false
    default property alias content: holder.data

    spacing: 10

    AppText {
        objectName: "groupTitle"
        text: root.title.toUpperCase()
        style: DesktopType.eyebrow()
        color: Theme.desktopPalette.text3
        Accessible.role: Accessible.Heading
    }
    DesktopCard {
        width: root.width
        padding: root.padded ? 20 : 0
        height: holder.height + topPadding + bottomPadding

        Column {
            id: holder
            width: parent.width
            spacing: root.padded ? 18 : 0
        }
    }
}
