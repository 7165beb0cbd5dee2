import QtQuick
import Miqvera

// The "Verse" / "Mushaf" switch. A tap on either segment reports its value,
// also on the current one; the caller decides what follows.
QuranSegments {
    id: root

    property bool mushaf: false
    signal changeRequested(bool mushaf)

    labels: ["Verse", "Mushaf"]
    current: mushaf ? 1 : 0
    onTapped: (index) => root.changeRequested(index === 1)
}
