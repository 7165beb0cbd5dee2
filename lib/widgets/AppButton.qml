import QtQuick
import Miqvera

// The kit's button. A screen enables it by handling onPressed; while loading
// it shows a spinner and ignores taps.
AppButtonBase {
    id: root

    implicitWidth: content.implicitWidth + 2 * horizontalPadding
    // The label sets the height, so showing the spinner does not move the row.
    implicitHeight: Math.max(labelText.implicitHeight, iconSize) + 2 * verticalPadding
    width: fullWidth && parent ? parent.width : implicitWidth

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.tap()

    Rectangle {
        id: surface
        objectName: "buttonSurface"
        anchors.fill: parent
        radius: 12
        color: root.background
        Behavior on color { ColorAnimation { duration: 200 } }

        // The ink: the foreground washed over the shape while pressed.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.foreground
            opacity: tap.pressed && root.interactive ? 0.12 : (hover.hovered && root.interactive ? 0.05 : 0)
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8

        AppSpinner {
            objectName: "buttonSpinner"
            visible: root.loading
            size: root.iconSize
            strokeWidth: 2
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            visible: !root.loading && root.icon.length > 0
            name: root.icon
            size: root.iconSize
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            id: labelText
            objectName: "buttonLabel"
            visible: !root.loading
            text: root.label
            style: root.labelStyle
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    TapHandler {
        id: tap
        // Held from the press on: a passive grab would let a row or card
        // under the button (or under the dialog it closes) take the same tap.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.tap()
    }
    HoverHandler {
        id: hover
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
