import QtQuick
import Miqvera

// A full-width, fully rounded sign-in choice: a glyph and a label, or a
// small ring while its sign-in is under way. Disabled, it is drawn faded and
// takes no taps.
Rectangle {
    id: root

    property color fillColor: "white"
    property color textColor: "black"
    property string glyph
    property color glyphColor: textColor
    // The Google mark in its own colours instead of the glyph.
    property bool googleMark: false
    property string label
    property bool loading: false

    signal tapped()

    height: 54
    radius: height / 2
    color: fillColor
    opacity: enabled ? 1 : 0.55
    Accessible.role: Accessible.Button
    Accessible.name: label

    Row {
        anchors.centerIn: parent
        spacing: 10
        visible: !root.loading
        GlyphIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.googleMark
            glyph: root.glyph
            fill: true
            size: 22
            color: root.glyphColor
        }
        GoogleMark {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.googleMark
            size: 22
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            style: AppTypography.base(600, 16)
            color: root.textColor
        }
    }
    AppSpinner {
        objectName: root.objectName + "Ring"
        anchors.centerIn: parent
        visible: root.loading
        size: 22
        strokeWidth: 2.5
        color: root.textColor
    }
    TapHandler {
        onTapped: root.tapped()
    }
}
