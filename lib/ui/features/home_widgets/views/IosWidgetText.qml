import QtQuick
import Miqvera

// One text of an iOS widget sample: the face and line height its look
// chooses, one line cut with an ellipsis, never grown by the user's text
// size, and the widgets' soft shadow unless the look has none. A shrinking
// text scales down to its width instead of being cut.
Item {
    id: root

    required property IosWidgetPreviewLook look
    property string text
    property real size: 12
    property int weight: 400
    property real spacing: 0
    property color color: "white"
    property bool shrinks: false
    property alias horizontalAlignment: label.horizontalAlignment
    readonly property bool shadowed: look.shadowed
    readonly property real fit: shrinks && label.implicitWidth > width ? width / label.implicitWidth : 1

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Item {
        width: root.shrinks ? label.implicitWidth : root.width
        height: label.implicitHeight
        x: !root.shrinks ? 0 : label.horizontalAlignment === Text.AlignRight ? root.width - width
                           : label.horizontalAlignment === Text.AlignHCenter ? (root.width - width) / 2 : 0
        scale: root.fit
        transformOrigin: label.horizontalAlignment === Text.AlignRight ? Item.BottomRight
                         : label.horizontalAlignment === Text.AlignHCenter ? Item.Bottom : Item.BottomLeft

        TextShadow {
            visible: root.shadowed && root.text !== ""
            x: -margin
            y: -margin + 1
            width: label.width + 2 * margin
            height: label.height + 2 * margin
            text: label.text
            font: label.font
            color: Qt.rgba(0, 0, 0, 0x59 / 255)
            // A blur radius of 7 as the Gaussian's deviation.
            blurRadius: 7 * 0.57735 + 0.5
            textBaseline: label.baselineOffset
            alignment: label.horizontalAlignment
        }
        AppText {
            id: label
            width: parent.width
            text: root.text
            style: root.look.style(root.text, root.size, root.weight, root.spacing)
            color: root.color
            followsTextScale: false
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
