import QtQuick
import Miqvera

// A reader's page: the header band with its count and progress, and the
// du'a in pages under a floating bar or in one scrolling list. The model
// holds every state and decides what each control does; the page view
// reports each page it moves through, as a swipe does.
Item {
    id: screen

    required property ReaderModel model
    property var gradientColors: ["#10131C", "#1F2A44", "#3D4A6B"]
    // A failed load shows the offline view with its own texts instead of
    // the reader's sentence.
    property bool offlineFailure: false
    // A sentence shown under the band whatever the load does (the plea of a
    // feeling of despair); none when empty.
    property string notice: ""
    readonly property color accent: model.tint.valid ? model.tint : Theme.colors.primary

    Component.onCompleted: model.start(screen)

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    // The band: back, the title and count, the settings; the progress bar
    // under them in page mode.
    Item {
        id: header
        width: parent.width
        height: PhoneSystem.safeTop + 12 + headerRow.height + (progressBar.visible ? 16 : 0) + 18

        DiagonalGradientBox {
            anchors.fill: parent
            radius: 28
            topRadius: 0
            antialiased: false
            colors: screen.gradientColors
        }
        Item {
            id: headerRow
            x: 8
            y: PhoneSystem.safeTop + 12
            width: parent.width - 16
            height: 44

            ReaderIconButton {
                objectName: "readerBack"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                color: "white"
                Accessible.name: "Back"
                onPressed: screen.model.back()
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 2 * 52
                spacing: 2
                Text {
                    objectName: "readerHeaderTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: screen.model.headerTitle
                    font.family: AppFonts.poppins
                    font.weight: Font.DemiBold
                    font.pixelSize: 12
                    font.letterSpacing: 1.4
                    font.capitalization: Font.AllUppercase
                    color: Qt.rgba(1, 1, 1, 0.72)
                }
                Text {
                    objectName: "readerPosition"
                    visible: screen.model.positionText.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.model.positionText
                    font.family: AppFonts.poppins
                    font.weight: Font.Bold
                    font.pixelSize: 17
                    color: "white"
                }
            }
            AppHeaderBandAction {
                objectName: "readerSettingsButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: "tune"
                Accessible.name: "Reading settings"
                onPressed: screen.model.openSettings()
            }
        }
        Item {
            id: progressBar
            objectName: "readerProgress"
            visible: screen.model.showsProgress
            x: 24
            y: headerRow.y + headerRow.height + 12
            width: parent.width - 48
            height: 4
            Rectangle {
                anchors.fill: parent
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.2)
            }
            Rectangle {
                width: parent.width * screen.model.progress
                height: parent.height
                radius: 2
                color: "white"
            }
        }
    }

    Rectangle {
        id: noticeCard
        objectName: "readerNotice"
        visible: screen.notice.length > 0
        x: 16
        y: header.height + 12
        width: parent.width - 32
        height: visible ? noticeRow.implicitHeight + 24 : 0
        radius: 16
        color: Qt.alpha(screen.accent, 0.14)
        border.width: 1
        border.color: Qt.alpha(screen.accent, 0.45)
        Row {
            id: noticeRow
            x: 14
            y: 12
            width: parent.width - 28
            spacing: 10
            AppIcon {
                id: noticeIcon
                name: "favorite"
                size: 20
                color: screen.accent
            }
            AppText {
                objectName: "readerNoticeText"
                width: parent.width - noticeIcon.width - parent.spacing
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: screen.notice
                style: AppTypography.base(600, 14, 1.4)
                color: Theme.colors.textPrimary
            }
        }
    }

    PinchArea {
        id: body
        anchors.top: noticeCard.visible ? noticeCard.bottom : header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        onPinchStarted: screen.model.beginPinch()
        onPinchUpdated: pinch => screen.model.updatePinch(pinch.scale, pinch.pointCount)
        onPinchFinished: screen.model.endPinch()

        Column {
            objectName: "readerLoading"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 16
            visible: screen.model.state === ReaderModel.Loading
            AppSpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                color: screen.accent
            }
            AppText {
                visible: text.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: screen.model.loadingText
                style: AppTypography.bodyMedium
                color: Theme.colors.textSecondary
            }
        }

        OfflineAnimation {
            objectName: "readerOffline"
            visible: screen.offlineFailure && screen.model.state === ReaderModel.Failed
            anchors.fill: parent
            anchors.margins: 24
            size: 120
            primaryColor: "#6B73FF"
            accentColor: "#9B59B6"
            onRetry: screen.model.retry()
        }

        Column {
            objectName: "readerFailed"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 12
            visible: !screen.offlineFailure && screen.model.state === ReaderModel.Failed
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "cloud_off"
                size: 48
                color: Theme.colors.textTertiary
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Couldn't load duas - check your connection."
                style: AppTypography.bodyMedium
                color: Theme.colors.textSecondary
            }
            TasbihTextButton {
                objectName: "readerRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Retry"
                color: Theme.colors.primary
                weight: 600
                onPressed: screen.model.retry()
            }
        }

        AppText {
            objectName: "readerEmpty"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: screen.model.state === ReaderModel.Empty
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.model.emptyText
            style: AppTypography.base(500, 15)
            color: Theme.colors.textSecondary
        }

        Loader {
            id: pages
            anchors.fill: parent
            active: screen.model.state === ReaderModel.Loaded && !screen.model.scrollMode
            sourceComponent: pageViewComponent
        }
        Loader {
            id: list
            anchors.fill: parent
            active: screen.model.state === ReaderModel.Loaded && screen.model.scrollMode
            sourceComponent: scrollListComponent
        }
    }

    // A restore the model asked for, until the pages or the list are shown
    // and placed.
    property var _pendingRestore: null

    function _applyRestore() {
        if (!_pendingRestore)
            return
        const restore = _pendingRestore
        if (screen.model.scrollMode) {
            if (!list.item)
                return
            _pendingRestore = null
            list.item.showEntry(restore.index)
            return
        }
        if (!pages.item || !pages.item.ready)
            return
        _pendingRestore = null
        pages.item.moveTo(restore.index, restore.animated ? 500 : 0)
    }

    Connections {
        target: screen.model
        // After the first frame, and only while the pages are shown.
        function onRestoreRequested(index, animated) {
            screen._pendingRestore = {index: index, animated: animated}
            Qt.callLater(screen._applyRestore)
        }
    }

    Component {
        id: pageViewComponent
        Item {
            id: pageMode
            readonly property bool ready: pageView.reporting

            function moveTo(index, duration) {
                pageView.moveTo(index, duration)
            }

            ListView {
                id: pageView
                objectName: "readerPages"
                property bool reporting: false

                // The view's origin moves as it makes the pages it had only
                // estimated, so a jump is placed again until it holds, and
                // reported once it is there.
                function moveTo(index, duration) {
                    if (index < 0 || index >= count)
                        return
                    turn.stop()
                    if (duration <= 0) {
                        const wasReporting = reporting
                        reporting = false
                        for (let i = 0; i < 3 && contentX !== originX + index * width; ++i)
                            contentX = originX + index * width
                        reporting = wasReporting
                        if (reporting)
                            screen.model.pageShown(index)
                        return
                    }
                    turn.from = contentX
                    turn.to = originX + index * width
                    turn.duration = duration
                    turn.start()
                }

                anchors.fill: parent
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                model: screen.model.entries
                // Shown again after scroll mode, the pages open where the
                // reader was; only then does the view report its moves.
                Component.onCompleted: Qt.callLater(() => {
                    positionViewAtIndex(screen.model.currentIndex, ListView.Beginning)
                    reporting = true
                    screen._applyRestore()
                })
                // Every page the view passes counts, a restore's as a swipe's.
                onContentXChanged: {
                    if (!reporting || width <= 0)
                        return
                    const page = Math.round((contentX - originX) / width)
                    if (page !== screen.model.currentIndex)
                        screen.model.pageShown(page)
                }

                NumberAnimation {
                    id: turn
                    target: pageView
                    property: "contentX"
                    easing.type: Easing.InOutQuad
                }

                delegate: Flickable {
                    id: page
                    required property var entry
                    required property int index
                    objectName: "readerPage" + index
                    width: pageView.width
                    height: pageView.height
                    contentHeight: pageContent.height + 22 + screen.model.fontSize + 140 + PhoneSystem.safeBottom
                    flickableDirection: Flickable.VerticalFlick
                    boundsBehavior: Flickable.DragAndOvershootBounds
                    opacity: fade.opacity
                    ReaderContent {
                        id: pageContent
                        x: 22
                        y: 22
                        width: page.width - 44
                        model: screen.model
                        entry: page.entry
                        accent: screen.accent
                    }
                }
            }

            Item {
                id: fade
                NumberAnimation on opacity { from: 0; to: 1; duration: 300; easing.type: Easing.InOutQuad }
            }

            // No blur of what lies behind can be drawn on every backend, so
            // the bar is filled with the card colour: text scrolled under it
            // never shows through its buttons.
            Item {
                objectName: "readerBar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 55
                anchors.rightMargin: 55
                anchors.bottomMargin: 12 + PhoneSystem.safeBottom
                height: 60

                SoftShadow {
                    anchors.fill: parent
                    radius: 26
                    color: Qt.rgba(0, 0, 0, 0.14)
                    offsetY: 6
                    blur: 18
                }
                Rectangle {
                    objectName: "readerBarFill"
                    anchors.fill: parent
                    radius: 26
                    color: Theme.colors.backgroundCard
                    border.width: 1
                    border.color: Qt.alpha(Theme.colors.textTertiary, 0.15)
                }
                Row {
                    anchors.centerIn: parent
                    spacing: (parent.width - 4 * 44) / 5
                    ReaderIconButton {
                        objectName: "readerPrevious"
                        icon: "chevron_left"
                        active: screen.model.canGoPrevious
                        onPressed: pageView.moveTo(screen.model.currentIndex - 1, 300)
                    }
                    ReaderIconButton {
                        objectName: "readerShare"
                        icon: "share"
                        onPressed: screen.model.shareCurrent()
                    }
                    ReaderIconButton {
                        objectName: "readerBookmark"
                        readonly property bool saved: screen.model.bookmarkRevision >= 0
                                                      && screen.model.isBookmarked(screen.model.currentIndex)
                        icon: saved ? "bookmark" : "bookmark_border"
                        color: saved ? screen.accent : Theme.colors.textPrimary
                        active: screen.model.bookmarkRevision >= 0 && screen.model.canBookmark(screen.model.currentIndex)
                        onPressed: screen.model.toggleBookmark(screen.model.currentIndex)
                    }
                    ReaderIconButton {
                        objectName: "readerNext"
                        icon: "chevron_right"
                        active: screen.model.canGoNext
                        onPressed: pageView.moveTo(screen.model.currentIndex + 1, 300)
                    }
                }
            }
        }
    }

    Component {
        id: scrollListComponent
        ListView {
            id: scrollList
            objectName: "readerScrollList"
            clip: true
            // The entries above are made as the list moves, so the entry is
            // placed again until it holds.
            function showEntry(index) {
                if (index < 0 || index >= count)
                    return
                for (let i = 0; i < 3; ++i)
                    positionViewAtIndex(index, ListView.Beginning)
            }
            Component.onCompleted: Qt.callLater(screen._applyRestore)
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: screen.model.entries
            topMargin: 18
            bottomMargin: 24 + PhoneSystem.safeBottom
            delegate: Column {
                id: item
                required property var entry
                required property int index
                readonly property bool saved: screen.model.bookmarkRevision >= 0 && screen.model.isBookmarked(index)
                objectName: "readerEntry" + index
                x: 22
                width: ListView.view.width - 44
                spacing: 8

                ReaderContent {
                    width: parent.width
                    model: screen.model
                    entry: item.entry
                    accent: screen.accent
                }
                Row {
                    spacing: 4
                    ReaderIconButton {
                        objectName: "readerEntryShare" + item.index
                        icon: "share"
                        color: Theme.colors.textSecondary
                        onPressed: screen.model.share(item.index)
                    }
                    ReaderIconButton {
                        objectName: "readerEntryBookmark" + item.index
                        icon: item.saved ? "bookmark" : "bookmark_border"
                        color: item.saved ? screen.accent : Theme.colors.textSecondary
                        active: screen.model.canBookmark(item.index)
                        onPressed: screen.model.toggleBookmark(item.index)
                    }
                }
                // Between two du'a: hairline, the ornament, hairline.
                Item {
                    visible: item.index < screen.model.count - 1
                    width: parent.width
                    height: visible ? 22 + ornament.height + 22 : 0
                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: ornament.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        height: 1
                        color: Qt.alpha(Theme.colors.textTertiary, 0.18)
                    }
                    Text {
                        id: ornament
                        objectName: "readerSeparator"
                        anchors.centerIn: parent
                        text: "\u06DD"
                        font.family: AppFonts.quran
                        font.pixelSize: 22
                        color: Qt.alpha(screen.accent, 0.6)
                    }
                    Rectangle {
                        anchors.left: ornament.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        height: 1
                        color: Qt.alpha(Theme.colors.textTertiary, 0.18)
                    }
                }
            }
        }
    }
}
