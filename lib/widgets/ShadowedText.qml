import QtQuick
import Miqvera

// One line of kit text with a soft shadow under it, for text laid over a
// picture (the sky, a photo) where a plain line would lose its edge.
Item {
    id: root

    property alias text: label.text
    property alias style: label.style
    property alias color: label.color
    property alias horizontalAlignment: label.horizontalAlignment
    property alias followsTextScale: label.followsTextScale
    property color shadowColor: Qt.rgba(0, 0, 0, 0.35)
    property real shadowBlur: 4
    property point shadowOffset: Qt.point(0, 2)

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    TextShadow {
        x: -margin + root.shadowOffset.x
        y: -margin + root.shadowOffset.y
        width: label.width + 2 * margin
        height: label.height + 2 * margin
        text: label.text
        font: label.font
        color: root.shadowColor
        blurRadius: root.shadowBlur
        textBaseline: label.baselineOffset
        alignment: label.horizontalAlignment
    }

    AppText {
        id: label
        anchors.fill: parent
        maximumLineCount: 1
    }
}
