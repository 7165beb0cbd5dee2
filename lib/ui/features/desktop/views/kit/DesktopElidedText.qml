import QtQuick
import Miqvera

// One line of text whose room is fixed: cut with an ellipsis when it does not
// fit, and shown whole in a tooltip while the pointer rests on it.
AppText {
    id: root

    elide: Text.ElideRight
    maximumLineCount: 1

    DesktopToolTip {
        objectName: "wholeTextTip"
        text: root.text
        shown: root.truncated && hover.hovered
    }

    HoverHandler {
        id: hover
        enabled: root.truncated
    }
}
