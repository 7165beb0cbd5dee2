import QtQuick
import QtQuick.Controls
import Miqvera

// One field that searches hadith, du'a and the Quran: recent searches and
// suggestions before a search, a shimmer while it runs, four tabs with
// counts and a card per hit. The model holds the search and every text.
Item {
    id: screen
    objectName: "searchResultsScreen"

    property string initialQuery
    readonly property color accent: Theme.colors.primary
    property SearchResultsModel model: SearchResultsModel {
        initialQuery: screen.initialQuery
        accent: screen.accent
    }

    Component.onCompleted: Qt.callLater(() => field.forceActiveFocus())
    Connections {
        target: screen.model
        function onFocusRequested() { field.forceActiveFocus() }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.dark ? "#121212" : Theme.colors.background
    }

    DiagonalGradientBox {
        id: header
        width: parent.width
        height: PhoneSystem.safeTop + 78
        radius: 24
        topRadius: 0
        colors: ["#10131C", "#1F2A44", "#3D4A6B"]

        ReaderIconButton {
            id: back
            objectName: "searchBack"
            x: 8
            y: PhoneSystem.safeTop + 16
            icon: "arrow_back"
            color: "white"
            Accessible.name: "Back"
            onPressed: PhoneNavigator.back()
        }
        Rectangle {
            anchors.left: back.right
            anchors.leftMargin: 4
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: PhoneSystem.safeTop + 16
            height: 46
            radius: 14
            color: Qt.rgba(1, 1, 1, field.activeFocus ? 0.16 : 0.1)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, field.activeFocus ? 0.5 : 0.18)

            AppIcon {
                id: searchIcon
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: Qt.rgba(1, 1, 1, field.activeFocus ? 0.95 : 0.6)
            }
            TextField {
                id: field
                objectName: "searchField"
                anchors.left: searchIcon.right
                anchors.leftMargin: 6
                anchors.right: clear.visible ? clear.left : parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: screen.model.query
                placeholderText: "Search Quran, hadiths, duas..."
                placeholderTextColor: Qt.rgba(1, 1, 1, 0.5)
                color: "white"
                font.family: AppFonts.poppins
                font.pixelSize: 15
                background: null
                onTextChanged: screen.model.query = text
            }
            Rectangle {
                id: clear
                objectName: "searchClear"
                visible: field.text.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.2)
                Accessible.role: Accessible.Button
                Accessible.name: "Clear"
                AppIcon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 14
                    color: "white"
                }
                TapHandler { onTapped: screen.model.clear() }
            }
        }
    }

    Column {
        id: tabs
        objectName: "searchTabs"
        anchors.top: header.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        spacing: 10
        visible: screen.model.showTabs
        height: visible ? implicitHeight : 0
        opacity: screen.model.revealed ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }

        AppText {
            objectName: "searchResultLine"
            text: screen.model.resultLine
            style: AppTypography.base(500, 13)
            color: Theme.colors.textSecondary
        }
        Flickable {
            objectName: "searchTabsRow"
            width: parent.width
            height: 36
            contentWidth: chips.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chips
                spacing: 8
                Repeater {
                    model: screen.model.tabLabels
                    Rectangle {
                        id: chip
                        required property string modelData
                        required property int index
                        readonly property bool selected: screen.model.selectedFilter === index
                        objectName: "searchTab" + index
                        width: chipRow.implicitWidth + 24
                        height: 36
                        radius: 18
                        color: selected ? screen.accent : Theme.colors.backgroundCard
                        border.width: selected ? 0 : 1
                        border.color: Qt.alpha(Theme.colors.textTertiary, 0.3)
                        Behavior on color { ColorAnimation { duration: 200 } }
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: ["grid_view", "menu_book", "book", "spa"][chip.index]
                                size: 16
                                color: chip.selected ? "white" : Theme.colors.textSecondary
                            }
                            AppText {
                                objectName: chip.objectName + "Label"
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData
                                style: AppTypography.base(chip.selected ? 600 : 500, 13)
                                color: chip.selected ? "white" : Theme.colors.textPrimary
                            }
                        }
                        TapHandler { onTapped: screen.model.selectFilter(chip.index) }
                    }
                }
            }
        }
    }

    Item {
        id: body
        anchors.top: tabs.visible ? tabs.bottom : header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Rectangle {
            id: notice
            objectName: "searchHadithNotice"
            visible: screen.model.hadithNotice
            x: 16
            width: parent.width - 32
            height: visible ? 44 : 0
            radius: 12
            color: Qt.alpha("#F57F17", Theme.dark ? 0.18 : 0.12)
            AppText {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: tryAgain.left
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: "Hadith search needs a connection."
                style: AppTypography.base(500, 13)
                color: Theme.colors.textPrimary
            }
            AppText {
                id: tryAgain
                objectName: "searchNoticeRetry"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "Try Again"
                style: AppTypography.base(600, 13)
                color: screen.accent
                Accessible.role: Accessible.Button
                TapHandler { onTapped: screen.model.retry() }
            }
        }

        ListView {
            id: list
            objectName: "searchResultsList"
            anchors.top: notice.bottom
            anchors.topMargin: notice.visible ? 10 : 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: screen.model.state === SearchResultsModel.Results
            opacity: screen.model.revealed ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
            clip: true
            spacing: 12
            bottomMargin: PhoneSystem.safeBottom + 16
            model: screen.model.results
            delegate: SearchResultCard {
                x: 16
                width: list.width - 32
                accent: screen.accent
                onTapped: (row) => screen.model.open(row)
            }
        }

        LoadingShimmer {
            id: loadingShimmer
            objectName: "searchLoading"
            visible: screen.model.state === SearchResultsModel.Loading
            x: 16
            width: parent.width - 32
            height: 36 + 16 + 4 * 132
            Repeater {
                model: 3
                ShimmerBox {
                    required property int index
                    shimmer: loadingShimmer
                    x: index * 92
                    width: 80
                    height: 36
                    radius: 18
                }
            }
            Repeater {
                model: 4
                ShimmerBox {
                    required property int index
                    shimmer: loadingShimmer
                    y: 52 + index * 132
                    width: loadingShimmer.width
                    height: 120
                    radius: 16
                }
            }
        }

        Column {
            objectName: "searchNoResults"
            visible: screen.model.state === SearchResultsModel.NoResults
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 12
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 88
                height: 88
                radius: 44
                color: Qt.alpha(screen.accent, 0.1)
                AppIcon {
                    anchors.centerIn: parent
                    name: "search_off"
                    size: 40
                    color: screen.accent
                }
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No Results Found"
                style: AppTypography.base(700, 18)
                color: Theme.colors.textPrimary
            }
            AppText {
                objectName: "searchNoResultsText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.model.noResultsText
                style: AppTypography.base(400, 14)
                color: Theme.colors.textSecondary
            }
            AppButton {
                objectName: "searchClearSearch"
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Clear Search"
                onPressed: screen.model.clear()
            }
        }

        OfflineAnimation {
            objectName: "searchOffline"
            visible: screen.model.state === SearchResultsModel.Offline
            anchors.fill: parent
            onRetry: screen.model.retry()
        }

        SearchInitialView {
            objectName: "searchInitial"
            visible: screen.model.state === SearchResultsModel.Initial
            anchors.fill: parent
            model: screen.model
            accent: screen.accent
        }
    }
}
