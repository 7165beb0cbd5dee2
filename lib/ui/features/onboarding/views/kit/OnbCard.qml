import QtQuick

// The glass panel of a card over the sky; brighter when highlighted.
Rectangle {
    property bool highlighted: false

    radius: 16
    color: Qt.rgba(1, 1, 1, highlighted ? 0.20 : 0.10)
    border.width: highlighted ? 1.6 : 1
    border.color: Qt.rgba(1, 1, 1, highlighted ? 0.45 : 0.14)
}
