import QtQuick
import Miqvera

// A full-width rounded sign-in button of the sheet. While inert it looks the
// same and only ignores taps; while loading, a ring takes the icon's place.
Item {
    id: root

    property color fillColor: "white"
    property color textColor: "black"
    property color borderColor: "transparent"
    property string glyph
    // The Google mark in its own colours instead of the glyph.
    property bool googleMark: false
    property string label
    property bool loading: false
    property bool inert: false

    signal tapped()

    height: 52
    Accessible.role: Accessible.Button
    Accessible.name: label

    // A soft shadow, except under a white button.
    SoftShadow {
        anchors.fill: parent
        visible: !Qt.colorEqual(root.fillColor, "white")
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.18)
        offsetY: 3
        blur: 8
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: root.fillColor
        border.width: root.borderColor.a > 0 ? 1.2 : 0
        border.color: root.borderColor
    }
    Row {
        anchors.centerIn: parent
        spacing: 10
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            GoogleMark {
                anchors.centerIn: parent
                visible: !root.loading && root.googleMark
                size: 22
            }
            GlyphIcon {
                anchors.centerIn: parent
                visible: !root.loading && !root.googleMark
                glyph: root.glyph
                fill: true
                size: 22
                color: root.textColor
            }
            AppSpinner {
                objectName: root.objectName + "Ring"
                anchors.centerIn: parent
                visible: root.loading
                size: 20
                strokeWidth: 2
                color: root.textColor
            }
        }
        AppText {
            objectName: root.objectName + "Label"
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            style: AppTypography.base(600, 15)
            color: root.textColor
        }
    }
    TapHandler {
        enabled: !root.inert
        onTapped: root.tapped()
    }
}
