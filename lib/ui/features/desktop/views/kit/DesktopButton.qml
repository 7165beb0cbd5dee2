import QtQuick
import Miqvera

// The desktop pill button. A page enables it by handling onPressed; while
// loading it shows a spinner and ignores taps. `icon` (a component) wins over
// `glyph`.
DesktopButtonBase {
    id: root

    property string glyph: ""
    property Component icon: null

    implicitWidth: content.implicitWidth + 2 * horizontalPadding
    implicitHeight: labelText.implicitHeight + 2 * verticalPadding
    width: expand && parent ? parent.width : implicitWidth
    opacity: contentOpacity
    Behavior on opacity { NumberAnimation { duration: 120 } }

    // Tab reaches an enabled button; Return, Enter or Space press it.
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.focusable: true
    Accessible.onPressAction: root.tap()

    Rectangle {
        objectName: "buttonSurface"
        anchors.fill: parent
        radius: height / 2
        color: root.background
        border.width: 1
        border.color: root.borderColor
        Behavior on color { ColorAnimation { duration: 120 } }
        Behavior on border.color { ColorAnimation { duration: 120 } }
    }

    Row {
        id: content
        objectName: "buttonContent"
        anchors.centerIn: parent
        spacing: 8
        Accessible.ignored: true

        AppSpinner {
            objectName: "buttonSpinner"
            visible: root.loading
            size: root.fontSize
            strokeWidth: 1.6
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        Loader {
            objectName: "buttonIcon"
            active: !root.loading && root.icon !== null
            visible: active
            sourceComponent: root.icon
            anchors.verticalCenter: parent.verticalCenter
        }
        GlyphIcon {
            objectName: "buttonGlyph"
            visible: !root.loading && root.icon === null && root.glyph.length > 0
            glyph: root.glyph
            size: root.fontSize + 3
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            id: labelText
            objectName: "buttonLabel"
            text: root.label
            style: DesktopType.sans(root.fontSize, 600)
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    TapHandler { onTapped: root.tap() }
    HoverHandler { onHoveredChanged: root.hovered = hovered }
    // The hand only over an enabled button; elsewhere the cursor of what lies below.
    HoverHandler {
        enabled: root.interactive
        cursorShape: Qt.PointingHandCursor
    }
    DesktopFocusRing { controlRadius: root.height / 2 }
}
