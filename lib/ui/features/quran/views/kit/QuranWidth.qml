import QtQuick
import Miqvera

// Holds a Quran screen's content at the top centre, at most 600 wide. The
// texts below take QuranKit.textScale (QuranText), in place of the phone
// kit's scale.
Item {
    id: root

    default property alias content: holder.data
    readonly property real textScale: QuranKit.textScale

    Item {
        id: holder
        objectName: "quranWidthHolder"
        width: Math.min(root.width, 600)
        height: root.height
        x: (root.width - width) / 2
    }
}
