import QtQuick
import QtQuick.Controls

// One text of each kind the text-fit check tells apart, each on a row of
// its own so that only the overlap cases draw over another text.
Item {
    width: 400
    height: 760

    component Line: Text {
        font.pixelSize: 14
        text: "Begins at 1:35 PM"
    }

    Line { objectName: "fits"; y: 0 }
    Line { objectName: "tooWide"; y: 40; width: 40 }
    Line { objectName: "elidedBare"; y: 80; width: 40; elide: Text.ElideRight }
    Line {
        objectName: "elidedWithTip"
        y: 120
        width: 40
        elide: Text.ElideRight
        ToolTip.text: text
    }
    Line { objectName: "tooLow"; y: 160; width: 60; height: 14; wrapMode: Text.Wrap }
    Line { objectName: "longWord"; y: 240; width: 30; wrapMode: Text.Wrap; text: "Supercalifragilistic" }
    Line { objectName: "dropsLines"; y: 280; width: 60; wrapMode: Text.Wrap; maximumLineCount: 1 }
    Item {
        y: 320
        width: 200
        height: 20
        clip: true
        Line { objectName: "cutByClip"; y: 12 }
    }
    Flickable {
        y: 360
        width: 200
        height: 30
        clip: true
        contentHeight: 300
        Line { objectName: "inScroller"; y: 200 }
    }
    Flickable {
        y: 400
        width: 200
        height: 30
        clip: true
        interactive: false
        contentHeight: 300
        Line { objectName: "inFixedFlickable"; y: 200 }
    }
    Line { objectName: "overlapA"; y: 440 }
    Line { objectName: "overlapB"; x: 30; y: 446 }
    Row {
        y: 480
        Line { objectName: "sideBySideA" }
        Line { objectName: "sideBySideB" }
    }
    Line { objectName: "hidden"; y: 520; width: 10; visible: false }
    Line { objectName: "transparent"; y: 560; width: 10; opacity: 0 }
    Line { objectName: "beyondWindow"; x: 360; y: 600 }
    Line { objectName: "skipped"; y: 640; width: 10 }
    Rectangle {
        x: 200
        y: 640
        width: 60
        height: 30
        Line { objectName: "spillsOutOfCard" }
    }
    Line { objectName: "empty"; y: 680; width: 0; text: " " }

    // A list under a floating text: one scrolls its row clear, the other
    // cannot.
    Flickable {
        x: 240
        width: 150
        height: 100
        clip: true
        contentHeight: 200
        Line { objectName: "scrollsClear"; y: 80 }
    }
    Line { objectName: "floatingOverList"; x: 240; y: 80 }
    Flickable {
        x: 240
        y: 120
        width: 150
        height: 100
        clip: true
        contentHeight: 120
        Line { objectName: "stuckUnderFloating"; y: 90 }
    }
    Line { objectName: "floatingOverStuck"; x: 240; y: 200 }
    // A list that leaves room under its last row for the floating text with
    // a bottom margin: the row scrolls clear.
    Flickable {
        x: 240
        y: 240
        width: 150
        height: 100
        clip: true
        contentHeight: 120
        bottomMargin: 40
        // Scrolled as far as its content alone would go: the row lies under
        // the floating text.
        contentY: 20
        Line { objectName: "clearedByMargin"; y: 100 }
    }
    Line { objectName: "floatingOverMargin"; x: 240; y: 320 }
}
