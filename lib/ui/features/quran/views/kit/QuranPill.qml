import QtQuick
import Miqvera

// A stadium-shaped label.
Rectangle {
    id: root

    property string label
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    property color textColor: palette.accent
    property color fill: palette.tint

    height: 28
    width: text.implicitWidth + 24
    radius: height / 2
    color: fill

    QuranText {
        id: text
        objectName: "quranPillLabel"
        anchors.centerIn: parent
        text: root.label
        size: 10
        lineHeight: 16
        weight: 400
        color: root.textColor
    }
}
