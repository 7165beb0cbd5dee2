import QtQuick

// The dark panel of a dialog over the sky.
Rectangle {
    radius: 24
    color: "#141A2F"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.14)
}
