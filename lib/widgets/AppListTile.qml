import QtQuick
import Miqvera

// A list row: the leading item, the title over the subtitle, and an optional
// trailing item. With an onTap handler the row reacts to taps.
AppListTileBase {
    id: root

    property string title
    property string subtitle
    property Item leading
    property Item trailing

    implicitWidth: 16 + leadingSlot.width + 12 + Math.max(titleText.implicitWidth, subtitleText.implicitWidth)
                   + (trailing ? 12 + trailingSlot.width : 0) + 16
    implicitHeight: Math.max(texts.implicitHeight, leadingSlot.height, trailingSlot.height) + 24

    Accessible.role: hasAction ? Accessible.Button : Accessible.ListItem
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.primary
        opacity: !root.hasAction ? 0 : tap.pressed ? 0.12 : hover.hovered ? 0.05 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }

    Item {
        id: leadingSlot
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.leading ? root.leading.width : 0
        height: root.leading ? root.leading.height : 0
        children: root.leading ? [root.leading] : []
    }
    Column {
        id: texts
        x: leadingSlot.x + leadingSlot.width + 12
        anchors.verticalCenter: parent.verticalCenter
        width: (root.trailing ? trailingSlot.x - 12 : root.width - 16) - x
        spacing: 2
        AppText {
            id: titleText
            objectName: "tileTitle"
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.title
            style: AppTypography.titleMedium
            color: Theme.colors.textPrimary
        }
        AppText {
            id: subtitleText
            width: parent.width
            visible: root.subtitle.length > 0
            wrapMode: Text.Wrap
            text: root.subtitle
            style: AppTypography.bodySmall
            color: Theme.colors.textSecondary
        }
    }
    Item {
        id: trailingSlot
        x: root.width - 16 - width
        anchors.verticalCenter: parent.verticalCenter
        width: root.trailing ? root.trailing.width : 0
        height: root.trailing ? root.trailing.height : 0
        children: root.trailing ? [root.trailing] : []
    }

    TapHandler {
        id: tap
        onTapped: root.activate()
    }
    HoverHandler {
        id: hover
        cursorShape: root.hasAction ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
