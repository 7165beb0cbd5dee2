import QtQuick
import Miqvera

// A rounded square with an icon glyph on a faint wash of its colour.
Rectangle {
    property string glyph
    property color tint: Theme.colors.primary
    property real wash: 0.10

    width: 48
    height: 48
    radius: 14
    color: Qt.alpha(tint, wash)

    AppIcon {
        objectName: "iconGlyph"
        anchors.centerIn: parent
        name: parent.glyph
        size: 24
        color: parent.tint
    }
}
