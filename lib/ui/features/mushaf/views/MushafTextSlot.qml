import QtQuick
import Miqvera

// A line slot of a text page that holds a surah banner or the basmala.
Item {
    id: slot
    required property int slotIndex
    required property string kind
    required property int surah
    required property string surahName
    required property MushafTextPageModel pageModel
    readonly property real fontSize: pageModel.fontSize

    Text {
        id: basmala
        visible: slot.kind === "basmala"
        anchors.centerIn: parent
        // Set only where it shows: a hidden Text is still shaped.
        text: slot.kind === "basmala" ? "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ" : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font.family: slot.pageModel.fallbackFamily
        font.pixelSize: 0.86 * slot.fontSize
        color: Qt.alpha(slot.pageModel.ink, 0.92)
        scale: Math.min(1, slot.width / Math.max(1, implicitWidth), slot.height / Math.max(1, implicitHeight))
    }

    Rectangle {
        id: banner
        objectName: "mushafSurahBanner"
        visible: slot.kind === "banner"
        anchors.centerIn: parent
        width: glyph.implicitWidth + 1.8 * slot.fontSize
        height: glyph.implicitHeight + 0.44 * slot.fontSize
        radius: 14
        color: Qt.alpha(slot.pageModel.gold, 0.12)
        border.color: Qt.alpha(slot.pageModel.gold, 0.65)
        border.width: 1.5
        scale: Math.min(1, slot.width / Math.max(1, width), slot.height / Math.max(1, height))

        Loader {
            id: glyphLoader
            anchors.centerIn: parent
            active: banner.visible
            sourceComponent: SurahNameGlyph {
                surah: slot.surah
                surahName: slot.surahName
                glyphHeight: 1.2 * slot.fontSize
                color: slot.pageModel.gold
                fallbackFamily: slot.pageModel.fallbackFamily
                width: implicitWidth
                height: implicitHeight
            }
        }
        QtObject {
            id: glyph
            readonly property real implicitWidth: glyphLoader.item ? glyphLoader.item.implicitWidth : 0
            readonly property real implicitHeight: glyphLoader.item ? glyphLoader.item.implicitHeight : 0
        }
    }
}
