import QtQuick
import Miqvera

// A mushaf page view at the phone's size, as text or as its drawing.
Rectangle {
    id: host
    property bool drawing: false
    property int page: 1
    property string verseKey: ""
    property int wordPosition: 0
    property bool picking: false
    property string tapped: ""

    width: 390
    height: 844
    color: host.drawing ? "#1A2C29" : Theme.colors.background

    Loader {
        anchors.fill: parent
        anchors.topMargin: 48
        anchors.bottomMargin: 48
        sourceComponent: host.drawing ? drawingPage : textPage
    }
    Component {
        id: textPage
        MushafTextPage {
            page: host.page
            highlightedVerseKey: host.verseKey
            highlightedWordPosition: host.wordPosition
            versePicking: host.picking
            verseTapEnabled: host.picking
            onVerseTapped: (verseKey) => host.tapped = verseKey
        }
    }
    Component {
        id: drawingPage
        MushafImagePageView {
            page: host.page
            highlightedVerseKey: host.verseKey
        }
    }
}
