import QtQuick
import Miqvera

// The shell's sidebar: the product mark, Today and Calendar, the Hijri card,
// then Support, Preferences and the account row at the bottom.
Rectangle {
    id: root
    objectName: "sidebar"

    property ShellModel model
    readonly property var palette: Theme.desktopPalette
    readonly property var items: model ? model.navItems : []

    color: palette.sidebar

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: root.palette.line
    }

    // The column clipped to its own room and its entries' focus rings: after
    // every frame (one a second while the countdown runs) the window looks
    // again under a resting pointer, visiting every hover-enabled item, and
    // a clipping item that is not under the pointer spares its whole subtree.
    // Its parts are placed by bindings, in whole pixels as a column layout
    // placed them: the mark and the Today group from the top, 4 apart, the
    // Support group, a rule and the account row from the bottom.
    Item {
        id: column

        // The column's own room inside the clip's 4-px margin.
        readonly property real inset: 4
        readonly property real innerWidth: width - 2 * inset
        readonly property real innerBottom: height - inset
        readonly property real markHeight: Math.max(54, title.height)

        x: 14 - inset
        y: 34 - inset
        width: parent.width - 14 - 15 + 2 * inset
        height: parent.height - 34 - 16 + 2 * inset
        clip: true

        Image {
            x: column.inset + 6
            y: column.inset + Math.round((column.markHeight - height) / 2)
            width: 54
            height: 54
            source: Glyphs.logoSource(root.palette.dark ? "#F3E6C8" : root.palette.text)
            sourceSize: Qt.size(54, 54)
            fillMode: Image.PreserveAspectFit
        }
        DesktopElidedText {
            id: title
            x: column.inset + 6 + 54 + 12
            y: column.inset + Math.round((column.markHeight - height) / 2)
            width: Math.max(0, column.innerWidth - 6 - 54 - 12)
            height: Math.ceil(implicitHeight)
            text: "Miqvera"
            style: DesktopType.serif(36)
            color: root.palette.text
        }

        DesktopNavItem {
            id: navToday
            x: column.inset
            y: column.inset + column.markHeight + 28
            width: column.innerWidth
            item: root.items[0]
            model: root.model
            arrowGroup: root
        }
        DesktopNavItem {
            id: navCalendar
            x: column.inset
            y: navToday.y + navToday.height + 4
            width: column.innerWidth
            item: root.items[1]
            model: root.model
            arrowGroup: root
        }
        DesktopHijriCard {
            x: column.inset
            y: navCalendar.y + navCalendar.height + 4 + 18
            width: column.innerWidth
            model: root.model
        }

        DesktopNavItem {
            x: column.inset
            y: navPreferences.y - 4 - height
            width: column.innerWidth
            item: root.items[2]
            model: root.model
            arrowGroup: root
        }
        DesktopNavItem {
            id: navPreferences
            x: column.inset
            y: rule.y - 8 - 4 - height
            width: column.innerWidth
            item: root.items[3]
            model: root.model
            arrowGroup: root
        }
        Rectangle {
            id: rule
            x: column.inset
            y: accountLoader.y - 1
            width: column.innerWidth
            height: 1
            color: root.palette.line
        }
        Loader {
            // Made anew on every section change, so it re-reads the profile.
            id: accountLoader
            property int section: root.model.section
            x: column.inset
            y: column.innerBottom - height
            width: column.innerWidth
            height: item ? Math.ceil(item.implicitHeight) : 0
            onSectionChanged: { active = false; active = true }
            sourceComponent: DesktopAccountRow {
                arrowGroup: root
                onTapped: root.model.select(ShellModel.Settings, true)
            }
        }
    }
}
