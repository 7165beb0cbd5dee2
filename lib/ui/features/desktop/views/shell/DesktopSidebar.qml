import QtQuick
import QtQuick.Layouts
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
    Item {
        anchors.fill: parent
        anchors.leftMargin: 14 - 4
        anchors.rightMargin: 15 - 4
        anchors.topMargin: 34 - 4
        anchors.bottomMargin: 16 - 4
        clip: true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 4
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 6
                Layout.bottomMargin: 28
                spacing: 12
                Image {
                    source: Glyphs.logoSource(root.palette.dark ? "#F3E6C8" : root.palette.text)
                    sourceSize: Qt.size(54, 54)
                    Layout.preferredWidth: 54
                    Layout.preferredHeight: 54
                    fillMode: Image.PreserveAspectFit
                }
                DesktopElidedText {
                    Layout.fillWidth: true
                    text: "Miqvera"
                    style: DesktopType.serif(36)
                    color: root.palette.text
                }
            }

            DesktopNavItem { item: root.items[0]; model: root.model; arrowGroup: root }
            DesktopNavItem { item: root.items[1]; model: root.model; arrowGroup: root }
            Item { implicitHeight: 18 }
            DesktopHijriCard { Layout.fillWidth: true; model: root.model }
            Item { Layout.fillHeight: true }
            DesktopNavItem { item: root.items[2]; model: root.model; arrowGroup: root }
            DesktopNavItem { item: root.items[3]; model: root.model; arrowGroup: root }
            Item { implicitHeight: 8 }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: root.palette.line }
            Loader {
                // Made anew on every section change, so it re-reads the profile.
                id: accountLoader
                Layout.fillWidth: true
                property int section: root.model.section
                onSectionChanged: { active = false; active = true }
                sourceComponent: DesktopAccountRow {
                    arrowGroup: root
                    onTapped: root.model.select(ShellModel.Settings, true)
                }
            }
        }
    }
}
