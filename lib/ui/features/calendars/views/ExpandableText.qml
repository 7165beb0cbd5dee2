import QtQuick
import Miqvera

// A long text folded to six lines, with "Read More" / "Show Less" below it
// once it is long enough; a tap on the text or the link toggles it.
Column {
    id: root

    required property ExpandableTextModel model
    property color textColor: Theme.colors.textSecondary
    property color linkColor: Theme.colors.primary

    spacing: 6

    AppText {
        objectName: "expandableBody"
        width: root.width
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: root.model.maximumLineCount
        text: root.model.text
        style: AppTypography.base(400, 14, 1.5)
        color: root.textColor
        TapHandler { onTapped: root.model.toggle() }
    }
    AppText {
        objectName: "expandableLink"
        visible: root.model.hasLink
        text: root.model.linkText
        style: AppTypography.base(600, 14)
        color: root.linkColor
        TapHandler { onTapped: root.model.toggle() }
    }
}
