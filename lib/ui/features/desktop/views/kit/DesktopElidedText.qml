import QtQuick
import Miqvera

// One line of text whose room is fixed: cut with an ellipsis when it does not
// fit, and shown whole in a tooltip while the pointer rests on it, or while
// `wholeTextShown` says the keyboard is on the control it belongs to.
AppText {
    id: root

    property bool wholeTextShown: false

    // The tooltip and its hover handler, made only while the text is cut:
    // most texts fit, and each hover handler would make the window look
    // under the pointer again on every frame (one a second while a countdown
    // runs) and a start build it. Nothing stands in for it while the text
    // fits, so a whole text adds no item for a frame to walk.
    property Item _wholeTextTip: null

    elide: Text.ElideRight
    maximumLineCount: 1

    onTruncatedChanged: {
        if (truncated && !_wholeTextTip) {
            _wholeTextTip = wholeTextTip.createObject(root)
        } else if (!truncated && _wholeTextTip) {
            _wholeTextTip.destroy()
            _wholeTextTip = null
        }
    }

    Component {
        id: wholeTextTip
        Item {
            anchors.fill: parent
            DesktopToolTip {
                objectName: "wholeTextTip"
                text: root.text
                shown: hover.hovered || root.wholeTextShown
            }
            HoverHandler {
                id: hover
            }
        }
    }
}
