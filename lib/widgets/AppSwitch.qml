import QtQuick
import Miqvera

// The kit's switch: a 48 by 28 pill with a white thumb. A tap asks onChanged
// for the opposite value; the owner sets value. Without onChanged it is
// drawn faint and ignores taps.
AppSwitchBase {
    id: root

    implicitWidth: 48
    implicitHeight: 28
    opacity: contentOpacity

    // Tab reaches an enabled switch; Return, Enter or Space flip it.
    Accessible.role: Accessible.CheckBox
    Accessible.focusable: true
    Accessible.checkable: true
    Accessible.checked: value
    Accessible.onToggleAction: root.tap()

    Rectangle {
        objectName: "switchTrack"
        anchors.fill: parent
        radius: 14
        color: root.trackColor
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }
    Item {
        id: thumb
        objectName: "switchThumb"
        width: 22
        height: 22
        y: 3
        x: root.value ? root.width - 3 - width : 3
        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

        SoftShadow {
            anchors.fill: parent
            radius: 11
            color: Qt.rgba(0, 0, 0, 0.18)
            offsetY: 1
            blur: 4
        }
        Rectangle {
            anchors.fill: parent
            radius: 11
            color: "white"
        }
    }

    TapHandler { onTapped: root.tap() }
    HoverHandler { cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor }
    DesktopFocusRing { controlRadius: 14 }
}
