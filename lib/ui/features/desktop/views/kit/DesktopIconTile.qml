import QtQuick
import Miqvera

// A 34-pixel tile holding a duotone glyph.
Rectangle {
    id: root

    property string icon

    implicitWidth: 34
    implicitHeight: 34
    radius: 10
    color: Theme.desktopPalette.fill

    GlyphIcon {
        anchors.centerIn: parent
        glyph: root.icon
        size: 20
        duotone: true
        color: Theme.desktopPalette.text2
    }
}
