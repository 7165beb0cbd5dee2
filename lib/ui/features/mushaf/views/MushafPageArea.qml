import QtQuick
import Miqvera

// The pages themselves: the spread when wide, else the continuous list or
// the pager of the read mode. The model moves them by its two signals and
// hears back every page they land on; a tap anywhere toggles the bars.
Item {
    id: area
    property MushafViewModel model
    property bool wide: false
    // The views start once the model knows its page, so that each opens there.
    property bool ready: false
    // ...and once the area has its size: a list made before it is laid out
    // sizes its pages to nothing and so builds all 604 of them, each loading
    // its page. Kept once set, so a passing resize never drops a view.
    property bool sized: false
    readonly property bool laidOut: width > 0 && height > 0
    onLaidOutChanged: if (laidOut) sized = true
    Component.onCompleted: sized = laidOut
    readonly property bool continuous: model.readMode === 0
    readonly property var activeView: wide ? null
                                                : (continuous ? listLoader.item
                                                              : (model.readMode === 2 ? horizontalPager.item : verticalPager.item))

    clip: true

    Connections {
        target: area.model
        function onJumpRequested(index) {
            // After the next frame, so a view that was just switched on is laid out.
            Qt.callLater(() => { if (area.activeView) area.activeView.jumpTo(index) })
        }
        function onAnimateRequested(index, durationMs) {
            if (area.activeView)
                area.activeView.animateTo(index, durationMs)
        }
    }

    Row {
        objectName: "mushafSpread"
        anchors.fill: parent
        visible: area.wide
        Repeater {
            // Like the list and the pager, only once laid out: an area not yet
            // given its height looks wide, and each drawn page it made would
            // be asked for on an upright screen.
            model: area.ready && area.sized && area.wide ? [area.model.spreadFirst, area.model.spreadSecond] : []
            MushafImagePageView {
                required property int modelData
                objectName: "mushafSpreadPage" + modelData
                width: area.width / 2
                height: area.height
                page: modelData
                highlightedVerseKey: area.model.highlightedVerseKey
                swipeEnabled: area.model.swipeEnabled
                onSwipeEnabledChanged: area.model.swipeEnabled = swipeEnabled
                onInteracted: area.model.showBarsTemporarily()
            }
        }
    }

    Loader {
        id: listLoader
        anchors.fill: parent
        active: area.ready && area.sized && !area.wide && area.continuous
        sourceComponent: ListView {
            id: list
            objectName: "mushafContinuousList"
            model: 604
            topMargin: 8
            bottomMargin: 8
            boundsBehavior: Flickable.DragAndOvershootBounds
            delegate: MushafTextPage {
                required property int index
                objectName: "mushafListPage" + (index + 1)
                width: list.width
                page: index + 1
                highlightedVerseKey: area.model.highlightedVerseKey
                highlightedWordPosition: area.model.highlightedWordPosition
                active: true
                naturalHeight: true
                versePicking: area.model.showStartPrompt
                verseTapEnabled: area.model.showStartPrompt
                onVerseTapped: (verseKey) => area.model.startFromVerse(verseKey)
            }
            Component.onCompleted: Qt.callLater(() => jumpTo(area.model.currentPage - 1))
            onContentYChanged: Qt.callLater(report)
            // Pages differ in height (each is set at the size its lines
            // allow), and a page made or loaded above the one landed on moves
            // it with no scroll: until the user moves the list, it is held on
            // the page it landed on.
            property int landed: -1
            property bool placed: false
            onMovementStarted: landed = -1
            onContentHeightChanged: {
                if (landed >= 0 && !dragging && !flicking && !listMove.running)
                    positionViewAtIndex(landed, ListView.Beginning)
                Qt.callLater(report)
            }

            NumberAnimation {
                id: listMove
                target: list
                property: "contentY"
                easing.type: Easing.InOutQuad
                // The page the move is for: the pages it passes on the way
                // are made as it goes, and a page made above the one in view
                // moves the list's start, so the end it was given is off by
                // however much they differ from the list's estimate.
                property int landing: -1
                onFinished: if (landing >= 0 && !list.dragging && !list.flicking) list.jumpTo(landing)
            }
            function jumpTo(index) {
                listMove.stop()
                listMove.landing = -1
                landed = index
                positionViewAtIndex(index, ListView.Beginning)
                placed = true
                report()
            }
            function animateTo(index, durationMs) {
                listMove.stop()
                listMove.landing = index
                landed = -1
                const from = contentY
                positionViewAtIndex(index, ListView.Beginning)
                const to = contentY
                contentY = from
                listMove.from = from
                listMove.to = to
                listMove.duration = durationMs
                listMove.start()
            }
            // Every built page with its edges from the viewport's top; none
            // before the list is placed on its opening page.
            function report() {
                if (!placed)
                    return
                const items = []
                const children = contentItem.children
                for (let i = 0; i < children.length; ++i) {
                    const child = children[i]
                    if (child.page === undefined || !child.visible)
                        continue
                    const leading = child.y - contentY
                    if (leading < height)
                        items.push({ index: child.page - 1, leading: leading, trailing: leading + child.height })
                }
                area.model.continuousItemsChanged(items)
            }
        }
    }

    // One pager per direction, so that a pager never turns its axis (a
    // turned pager would lose its page).
    Loader {
        id: horizontalPager
        anchors.fill: parent
        active: area.ready && area.sized && !area.wide && area.model.readMode === 2
        sourceComponent: pagerComponent
    }
    Loader {
        id: verticalPager
        anchors.fill: parent
        active: area.ready && area.sized && !area.wide && area.model.readMode === 1
        sourceComponent: pagerComponent
    }
    Component {
        id: pagerComponent
        ListView {
            id: pager
            objectName: "mushafPager"
            // No page before the pager is placed: laid out from its start
            // position, a right-to-left pager builds page after page toward a
            // view it never reaches, and each page loads its data and font.
            model: built ? 604 : 0
            property bool built: false
            readonly property bool horizontal: parent ? parent === horizontalPager : area.model.readMode === 2
            orientation: horizontal ? ListView.Horizontal : ListView.Vertical
            // Page 1 at the right; the next page comes in from the left.
            layoutDirection: Qt.RightToLeft
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: horizontal ? width : height
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            // Upright, a page that scrolls inside itself takes the swipes,
            // which would otherwise turn it before its last line was seen;
            // it asks for the turn when pulled on past an end.
            interactive: area.model.swipeEnabled && (horizontal || !(currentItem && currentItem.scrollsInside))
            // The neighbours are built ahead.
            cacheBuffer: horizontal ? width : height
            currentIndex: area.model.currentPage - 1
            delegate: MushafTextPage {
                required property int index
                objectName: "mushafPagerPage" + (index + 1)
                width: pager.width
                height: pager.height
                page: index + 1
                highlightedVerseKey: area.model.highlightedVerseKey
                highlightedWordPosition: area.model.highlightedWordPosition
                active: page === area.model.currentPage
                turnsAtItsEnds: !pager.horizontal && area.model.swipeEnabled
                onTurnRequested: (step) => {
                    const to = index + step
                    if (to >= 0 && to < 604)
                        pager.animateTo(to, 350)
                }
            }
            // The highlight range moves the index whenever the pager is
            // sized (created, turned to landscape): only the user's swipes
            // and the model's own moves are page changes.
            property bool placed: false
            onCurrentIndexChanged: if (placed && (moving || dragging)) area.model.pagerPageChanged(currentIndex)
            Component.onCompleted: Qt.callLater(() => {
                built = true
                jumpTo(area.model.currentPage - 1)
                placed = true
            })

            function jumpTo(index) {
                highlightMoveDuration = 0
                positionViewAtIndex(index, ListView.Beginning)
                currentIndex = index
                if (placed)
                    area.model.pagerPageChanged(index)
            }
            function animateTo(index, durationMs) {
                highlightMoveDuration = durationMs
                currentIndex = index
                area.model.pagerPageChanged(index)
            }
        }
    }

    // Over the views, not under them: a list or pager takes the press of
    // a tap for itself, so a handler on the area would never hear it. This
    // one only watches (a passive grab), so swipes and scrolls still reach
    // the views, and a drag past the threshold is no tap. While an ayah is
    // being picked, a tap on a word picks it and leaves the bars alone.
    Item {
        objectName: "mushafPageTaps"
        anchors.fill: parent
        TapHandler {
            enabled: !area.model.showStartPrompt
            gesturePolicy: TapHandler.DragThreshold
            onTapped: area.model.toggleBars()
        }
    }

    Rectangle {
        objectName: "mushafStartPrompt"
        visible: area.model.showStartPrompt && !area.wide
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: promptRow.implicitWidth + 28
        height: 44
        radius: 22
        color: Qt.alpha("#10131C", 0.92)
        Row {
            id: promptRow
            anchors.centerIn: parent
            spacing: 10
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "touch_app"
                size: 18
                color: "#E3C666"
            }
            QuranText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Tap an ayah to start reciting"
                size: 13
                weight: 500
                color: "white"
            }
            Rectangle {
                objectName: "mushafStartPromptCancel"
                anchors.verticalCenter: parent.verticalCenter
                width: cancelText.implicitWidth + 20
                height: 26
                radius: 13
                color: Qt.alpha("white", 0.14)
                Accessible.role: Accessible.Button
                Accessible.name: "Cancel"
                QuranText {
                    id: cancelText
                    anchors.centerIn: parent
                    text: "Cancel"
                    size: 12
                    weight: 600
                    color: "white"
                }
                TapHandler { onTapped: area.model.cancelStartPrompt() }
            }
        }
    }
}
