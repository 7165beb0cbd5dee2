import QtQuick
import Miqvera

// One line of text whose room is fixed: cut with an ellipsis when it does not
// fit, and shown whole in a tooltip while the pointer rests on it.
AppText {
    id: root

    elide: Text.ElideRight
    maximumLineCount: 1

    // Made only while the text is cut: most texts fit, and each hover
    // handler would make the window look under the pointer again on every
    // frame (one a second while a countdown runs) and a start build it.
    Loader {
        anchors.fill: parent
        active: root.truncated
        sourceComponent: Item {
            DesktopToolTip {
                objectName: "wholeTextTip"
                text: root.text
                shown: hover.hovered
            }
            HoverHandler {
                id: hover
            }
        }
    }
}
