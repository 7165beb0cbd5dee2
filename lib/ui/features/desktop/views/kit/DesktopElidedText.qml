import QtQuick
import QtQuick.Controls
import Miqvera

// One line of text whose room is fixed: cut with an ellipsis when it does not
// fit, and shown whole in a tooltip while the pointer rests on it.
AppText {
    id: root

    elide: Text.ElideRight
    maximumLineCount: 1
    ToolTip.text: text
    ToolTip.visible: truncated && hover.hovered
    ToolTip.delay: 500

    HoverHandler {
        id: hover
        enabled: root.truncated
    }
}
