import QtQuick
import QtQuick.Controls
import Miqvera

// The Quran home: the daily card and week, the explore tiles, the search
// field and tabs over the surah, juz or page rows. While loading only the
// spinner shows, after a failure a retry; the header works throughout.
Item {
    id: screen
    objectName: "quranSurahListScreen"

    property QuranHomePresenter model: QuranHomePresenter {}
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    QuranWidth {
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop
        anchors.bottomMargin: PhoneSystem.safeBottom

        Item {
            id: page
            width: parent.width
            height: parent.height

            QuranHeader {
                id: header
                objectName: "quranHomeHeader"
                x: 12
                width: parent.width - 24
                large: true
                title: "Al-Qur’an"
                subtitle: "A little, every day."
                backAction: () => screen.model.back()
                trailing: QuranIconButton {
                    objectName: "quranBookmarksButton"
                    icon: "bookmark"
                    tooltip: "Bookmarks"
                    boxSize: 44
                    action: () => screen.model.openBookmarks()
                }
            }

            AppSpinner {
                objectName: "quranHomeSpinner"
                anchors.centerIn: body
                visible: screen.model.loading
                color: screen.palette.colors.primary
            }

            Item {
                objectName: "quranHomeRetry"
                anchors.centerIn: body
                visible: !screen.model.loading && screen.model.error.length > 0
                width: retryText.implicitWidth + 32
                height: 48
                Accessible.role: Accessible.Button
                Accessible.name: screen.model.error
                QuranText {
                    id: retryText
                    anchors.centerIn: parent
                    text: screen.model.error
                    size: 14
                    lineHeight: 22
                    weight: 600
                    color: Theme.colors.primary
                }
                TapHandler { onTapped: screen.model.retry() }
            }

            ListView {
                id: body
                objectName: "quranHomeList"
                anchors.top: header.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: !screen.model.loading && screen.model.error.length === 0
                clip: true
                // The header grows as the first load's values arrive (the
                // daily card, the week): until the user scrolls, the list
                // keeps to its top, or the grown header would open cut off.
                property bool userScrolled: false
                onMovementStarted: userScrolled = true
                onVisibleChanged: if (visible) positionViewAtBeginning()
                // Scrolls (and bounces) even when everything fits.
                boundsBehavior: Flickable.DragAndOvershootBounds
                leftMargin: 16
                rightMargin: 16
                bottomMargin: 24
                spacing: 4
                cacheBuffer: 400
                // One model whose rows change in place, and no current row:
                // the search field in the header keeps the focus as they change.
                model: screen.model.rows
                Component.onCompleted: currentIndex = -1

                header: Column {
                    width: body.width - 32
                    spacing: 16
                    bottomPadding: 12
                    onHeightChanged: if (!body.userScrolled) Qt.callLater(body.positionViewAtBeginning)

                    Item { width: 1; height: 4 }
                    QuranDailyCard {
                        width: parent.width
                        card: screen.model.dailyCard
                        onContinueRequested: screen.model.continueReading()
                        onGoalRequested: screen.model.editGoal()
                    }
                    QuranReadingWeek {
                        width: parent.width
                        week: screen.model.week
                    }
                    QuranExploreTiles {
                        width: parent.width
                        onFreeRecitationRequested: screen.model.chooseFreeRecitation()
                        onStudyRequested: screen.model.openReference()
                    }
                    TextField {
                        id: searchField
                        objectName: "quranSearchField"
                        width: parent.width
                        placeholderText: "Search Surah, Juz, or Ayah"
                        inputMethodHints: Qt.ImhNoPredictiveText
                        color: Theme.colors.textPrimary
                        placeholderTextColor: Theme.colors.textSecondary
                        font.family: AppFonts.poppins
                        font.pixelSize: 14 * QuranKit.textScale
                        leftPadding: 44
                        rightPadding: 14
                        topPadding: 12
                        bottomPadding: 12
                        background: Rectangle {
                            radius: 16
                            color: Theme.colors.backgroundCard
                            border.width: 1
                            border.color: searchField.activeFocus ? Theme.colors.primary : screen.palette.border
                        }
                        onTextChanged: screen.model.search(text)
                        QuranIcon {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            name: "search"
                            size: 18
                            color: Theme.colors.textSecondary
                        }
                    }
                    QuranSegments {
                        objectName: "quranTab"
                        width: parent.width
                        labels: ["Surah", "Juz", "Page"]
                        current: screen.model.tab
                        onTapped: (index) => screen.model.selectTab(index)
                    }
                    QuranText {
                        objectName: "quranEmptyNotice"
                        width: parent.width
                        visible: screen.model.showEmptyNotice
                        text: "No matches. Try a surah name or an ayah like 7:116."
                        size: 13
                        lineHeight: 20
                        wrapMode: Text.Wrap
                        color: Theme.colors.textSecondary
                    }
                }

                delegate: Loader {
                    id: rowLoader
                    required property var modelData
                    required property int rowTab
                    required property int index
                    readonly property int tab: rowTab
                    width: body.width - 32
                    sourceComponent: tab === 0 ? surahRow : listRow
                }
            }
        }
    }

    Component {
        id: surahRow
        QuranSurahRow {
            // The row loader's width, not its parent's: a row being let go has
            // no parent any more.
            width: body.width - 32
            objectName: "quranSurahRow" + row.number
            row: parent.modelData
            onTapped: screen.model.openSurah(row.number)
        }
    }
    Component {
        id: listRow
        QuranListTile {
            readonly property int tab: parent ? parent.tab : 0
            width: body.width - 32
            objectName: (tab === 1 ? "quranJuzRow" : "quranPageRow") + row.number
            row: parent.modelData
            trailingIcon: tab === 2 ? "next" : ""
            onTapped: tab === 1 ? screen.model.openJuz(row.number) : screen.model.openPage(row.number)
        }
    }
}
