import QtQuick
import Miqvera

// A labelled text block of a reader, cut to a few lines until "Show more".
// A block made anew starts collapsed; nothing is stored.
Column {
    id: root

    property string title
    property alias content: body.content
    property color accentColor: Theme.colors.primary
    property color textColor: Theme.colors.textPrimary
    // The Latin size; Arabic is drawn 3 points larger.
    property real fontSize: 14
    property int collapsedLines: 4
    property bool rightToLeft: false
    property bool isArabic: false
    property bool expanded: false
    readonly property bool truncated: bodyText.truncated

    spacing: 6

    ExpandableContent {
        id: body
    }

    Text {
        objectName: root.objectName + "Label"
        text: root.title
        color: root.accentColor
        font.family: AppFonts.poppins
        font.weight: Font.Bold
        // Pixel sizes are whole; the label's 10.5 rounds up.
        font.pixelSize: 11
        font.letterSpacing: 1.6
    }
    Text {
        id: bodyText
        objectName: root.objectName + "Body"
        width: root.width
        text: body.html
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        maximumLineCount: root.expanded ? 100000 : root.collapsedLines
        elide: Text.ElideRight
        horizontalAlignment: root.rightToLeft ? Text.AlignRight : Text.AlignLeft
        color: root.textColor
        font.family: root.isArabic ? AppFonts.amiri : AppFonts.poppins
        font.pixelSize: root.isArabic ? root.fontSize + 3 : root.fontSize
        lineHeight: root.isArabic ? 1.9 : 1.6
    }
    Text {
        objectName: root.objectName + "Toggle"
        visible: body.hasToggle
        text: root.expanded ? "Show less" : "Show more"
        color: root.accentColor
        font.family: AppFonts.poppins
        font.weight: Font.DemiBold
        font.pixelSize: 12
        TapHandler {
            onTapped: root.expanded = !root.expanded
        }
    }
}
