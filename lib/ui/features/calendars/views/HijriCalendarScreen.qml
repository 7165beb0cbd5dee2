import QtQuick
import Miqvera

// Hijri Calendar: Gregorian months paged sideways, each day showing the Hijri
// day on it, under a dark header naming the Hijri months and years the page
// spans; a sheet below holds the selected day and its occasion.
Item {
    id: screen
    objectName: "hijriCalendarScreen"

    property HijriCalendarModel model: HijriCalendarModel {}

    readonly property real topInset: PhoneSystem.safeTop
    // Taller when a larger text size needs it for the month names.
    readonly property real headerHeight: Math.max(128, headerWords.implicitHeight + 24)
    // The sheet rests at 0.35 of the height and is dragged up to 0.85.
    readonly property real sheetMinimum: 0.35
    readonly property real sheetMaximum: 0.85
    readonly property real gridHeight: height - topInset - headerHeight - sheetMinimum * height - 40
    readonly property real cellHeight: model.cellHeight(gridHeight)

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Item {
        id: upper
        width: parent.width
        height: parent.height * (1 - screen.sheetMinimum)

        ListView {
            id: pages
            objectName: "hijriPages"
            anchors.top: header.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            boundsBehavior: Flickable.StopAtBounds
            // No last page in practice: a century of months on either side. The
            // pages come once the view has a width: zero-wide pages would all
            // fit in view, and every month of them would be built.
            model: width > 0 ? 2200 : 0
            property bool placed: false
            onCountChanged: if (count > 0 && !placed) Qt.callLater(place)
            function place() {
                positionViewAtIndex(screen.model.todayPage, ListView.Beginning)
                currentIndex = screen.model.todayPage
                placed = true
            }
            onCurrentIndexChanged: if (placed) screen.model.currentPage = currentIndex
            delegate: Item {
                id: pageSlot
                required property int index
                width: pages.width
                height: pages.height
                HijriMonthPage {
                    anchors.fill: parent
                    grid: screen.model.gridFor(pageSlot.index)
                    cellHeight: screen.cellHeight
                    onDayTapped: cell => screen.model.selectCell(pageSlot.index, cell)
                }
            }

            highlightMoveDuration: 350
            highlightMoveVelocity: -1
            function showPage(page) {
                // Far pages are jumped to: moving across them would build every month between.
                if (Math.abs(page - currentIndex) > 12)
                    positionViewAtIndex(page, ListView.Beginning)
                currentIndex = page
            }
        }

        DiagonalGradientBox {
            id: header
            objectName: "hijriHeader"
            width: parent.width
            height: screen.topInset + screen.headerHeight
            colors: ["#10131C", "#1F2A44", "#3D4A6B"]
            radius: 28
            topRadius: 0

            Text {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: screen.topInset - 24
                anchors.rightMargin: -8
                text: "هجري"
                font.family: AppFonts.quran
                font.pixelSize: 120
                color: "white"
                opacity: 0.07
                Accessible.ignored: true
            }

            Item {
                y: screen.topInset
                width: parent.width
                height: screen.headerHeight

                AppHeaderBandBackButton {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                }

                Column {
                    id: headerWords
                    anchors.centerIn: parent
                    width: parent.width - 2 * 84
                    spacing: 2
                    AppText {
                        objectName: "hijriHeaderTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: screen.model.headerEnglish + " " + screen.model.headerYear
                        style: AppTypography.base(700, 17)
                        color: "white"
                    }
                    Text {
                        objectName: "hijriHeaderArabic"
                        visible: text !== ""
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: screen.model.headerArabic
                        font.family: AppFonts.quran
                        font.pixelSize: 18
                        color: Qt.alpha("white", 0.75)
                    }
                    AppText {
                        objectName: "hijriMonthTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: screen.model.monthTitle
                        style: AppTypography.base(500, 13)
                        color: Qt.alpha("white", 0.55)
                    }
                }

                Rectangle {
                    objectName: "hijriTodayPill"
                    visible: screen.model.showToday
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: todayText.implicitWidth + 24
                    height: todayText.implicitHeight + 12
                    radius: height / 2
                    color: Qt.alpha("white", 0.14)
                    AppText {
                        id: todayText
                        anchors.centerIn: parent
                        text: "Today"
                        style: AppTypography.base(600, 13)
                        color: "white"
                    }
                    TapHandler { onTapped: screen.model.jumpToToday() }
                }
            }
        }
    }

    Connections {
        target: screen.model
        function onPageRequested(page) { pages.showPage(page) }
    }

    HijriDaySheet {
        objectName: "hijriSheet"
        width: parent.width
        anchors.bottom: parent.bottom
        model: screen.model
        minimumHeight: screen.height * screen.sheetMinimum
        maximumHeight: screen.height * screen.sheetMaximum
    }
}
