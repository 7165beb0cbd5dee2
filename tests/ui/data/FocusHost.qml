// A window content with one control that holds the keyboard focus, for
// tests of where the focus goes after a dialog over it.
import QtQuick

Item {
    Rectangle {
        objectName: "opener"
        width: 120
        height: 40
        activeFocusOnTab: true
        focus: true
    }
}
