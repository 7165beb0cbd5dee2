import QtQuick
import Miqvera

// The frame of a desktop page: an eyebrow, a large serif title with
// trailing elements, a subtitle and optional actions, then the body. A
// scrollable page scrolls header and body together; otherwise the header
// stays and the body fills the rest of the height.
Item {
    id: root

    property string title
    property string subtitle
    property string eyebrow: ""
    property list<Item> titleTrailing
    property Item actions: null
    property Component body: null
    property bool scrollable: false
    property real maxWidth: 1200

    readonly property real _contentWidth: Math.max(0, Math.min(width - 40 - 40, maxWidth))
    readonly property real _fixedBodyHeight: Math.max(0, height - 34 - header.height - 28 - 32)

    // A Repeater makes nothing of a list of ready items, so the trailing
    // items are moved into the title's row themselves, after the title.
    function _placeTitleTrailing() {
        for (let i = 0; i < titleTrailing.length; ++i)
            titleTrailing[i].parent = titleRow
    }

    onActionsChanged: if (actions) actions.parent = actionsHolder
    onTitleTrailingChanged: _placeTitleTrailing()
    Component.onCompleted: {
        if (actions)
            actions.parent = actionsHolder
        _placeTitleTrailing()
    }

    Flickable {
        id: scroller
        objectName: "pageScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: root.scrollable ? column.height + 34 + 32 : height
        interactive: root.scrollable && contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        FocusReveal { flickable: scroller }

        Column {
            id: column
            x: (root.width - root._contentWidth) / 2
            y: 34
            width: root._contentWidth

            Item {
                id: header
                objectName: "pageHeader"
                // The actions sit at the right end, bottom-aligned with the
                // header, or wrap under it when the window is too narrow.
                readonly property bool wrapped: actionsHolder.implicitWidth > 0
                    && headerColumn.width + 16 + actionsHolder.implicitWidth > width
                width: parent.width
                height: wrapped ? headerColumn.height + 16 + actionsHolder.height
                                : Math.max(headerColumn.height, actionsHolder.height)

                Column {
                    id: headerColumn
                    width: Math.min(implicitWidth, header.width)
                    AppText {
                        objectName: "pageEyebrow"
                        visible: root.eyebrow.length > 0
                        text: root.eyebrow.toUpperCase()
                        style: DesktopType.eyebrow()
                        color: Theme.desktopPalette.text3
                    }
                    Item { visible: root.eyebrow.length > 0; width: 1; height: 8 }
                    Flow {
                        id: titleRow
                        // As wide as the title and its trailing items on one
                        // line; they wrap only when the header is narrower.
                        readonly property real naturalWidth: {
                            let total = titleText.implicitWidth
                            for (let i = 0; i < root.titleTrailing.length; ++i) {
                                const item = root.titleTrailing[i]
                                if (item.visible)
                                    total += spacing + item.implicitWidth
                            }
                            return total
                        }
                        width: Math.min(naturalWidth, header.width)
                        spacing: 14
                        AppText {
                            id: titleText
                            objectName: "pageTitle"
                            text: root.title
                            style: DesktopType.serif(56, 1.0)
                            color: Theme.desktopPalette.text
                        }
                    }
                    Item { width: 1; height: 10 }
                    AppText {
                        objectName: "pageSubtitle"
                        width: Math.min(implicitWidth, header.width)
                        wrapMode: Text.Wrap
                        text: root.subtitle
                        style: DesktopType.sans(14)
                        color: Theme.desktopPalette.text2
                    }
                }
                Item {
                    id: actionsHolder
                    implicitWidth: root.actions ? root.actions.implicitWidth : 0
                    implicitHeight: root.actions ? root.actions.implicitHeight : 0
                    width: implicitWidth
                    height: implicitHeight
                    x: header.wrapped ? 0 : header.width - width
                    y: header.wrapped ? headerColumn.height + 16 : header.height - height
                }
            }
            Item { width: 1; height: 28 }
            Loader {
                objectName: "pageBody"
                width: parent.width
                height: root.scrollable ? (item ? item.implicitHeight : 0) : root._fixedBodyHeight
                sourceComponent: root.body
            }
        }
    }
}
