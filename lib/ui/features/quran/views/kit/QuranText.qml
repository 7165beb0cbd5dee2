import QtQuick
import Miqvera

// A text of the Quran screens: quranStyle's Poppins at the Quran views' own
// text scale, which stands in for the phone kit's (never on top of it).
AppText {
    property real size: 14
    // A line height in logical pixels; 0 gives 1.5 times the size.
    property real lineHeight: 0
    property int weight: 500

    followsTextScale: false
    style: KitTextScale.scaled(QuranKit.style(size, lineHeight, weight), QuranKit.textScale)
    elide: Text.ElideRight
}
