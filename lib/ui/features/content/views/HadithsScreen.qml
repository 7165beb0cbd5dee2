import QtQuick
import Miqvera

// The hadith collections: the two fixed ones under "THE SAHIHAIN", the
// others under "MORE COLLECTIONS" with a word on their gradings. The model
// reads, orders and counts them; a pull-down reads them again.
Item {
    id: screen
    objectName: "hadithsScreen"

    property HadithsScreenModel model: HadithsScreenModel {}

    component SectionTitle: AppText {
        style: AppTypography.base(700, 12)
        font.letterSpacing: 1.4
        color: Theme.colors.textSecondary
    }

    component CollectionTile: Item {
        id: tile
        required property var modelData
        required property int index
        width: parent ? parent.width : 0
        height: 72
        Accessible.role: Accessible.Button
        Accessible.name: modelData.name

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Theme.colors.primary
            opacity: tap.pressed ? 0.08 : 0
        }
        Rectangle {
            visible: tile.index > 0
            x: 72
            width: parent.width - 72
            height: 1
            color: Qt.alpha(Theme.colors.textTertiary, 0.16)
        }
        Rectangle {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 42
            height: 42
            radius: 12
            color: Qt.alpha(Theme.colors.primary, 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: "menu_book"
                size: 22
                color: Theme.colors.primary
            }
        }
        Column {
            x: 72
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 72 - 44
            spacing: 2
            AppText {
                objectName: tile.objectName + "Name"
                width: parent.width
                elide: Text.ElideRight
                text: tile.modelData.name
                style: AppTypography.base(600, 16)
                color: Theme.colors.textPrimary
            }
            AppText {
                objectName: tile.objectName + "Count"
                visible: text.length > 0
                text: tile.modelData.countText
                style: AppTypography.base(400, 13)
                color: Theme.colors.textSecondary
            }
        }
        AppIcon {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 22
            color: Theme.colors.textTertiary
        }
        TapHandler {
            id: tap
            onTapped: screen.model.openCollection(tile.modelData.collection)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    ReaderIconButton {
        id: backButton
        objectName: "hadithsBack"
        visible: screen.model.canGoBack
        icon: "arrow_back"
        color: "white"
        Accessible.name: "Back"
        onPressed: screen.model.back()
    }
    AppHeaderBandAction {
        id: searchAction
        objectName: "hadithsSearchAction"
        icon: "search"
        Accessible.name: "Search"
        onPressed: screen.model.openSearch()
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Hadith"
        subtitle: "Authentic collections"
        watermark: "حديث"
        topInset: PhoneSystem.safeTop
        colors: ["#10131C", "#1F3A6B", "#2E6FD9"]
        leading: screen.model.canGoBack ? backButton : null
        actions: [searchAction]
    }

    Flickable {
        id: body
        objectName: "hadithsList"
        readonly property var insets: AppKit.centeredInsets(width)
        readonly property real columnWidth: width - insets.left - insets.right

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        // Always a little taller than the view, so it can always be pulled.
        contentHeight: Math.max(height + 1, content.height + insets.top + insets.bottom + PhoneSystem.safeBottom)

        Column {
            id: content
            x: body.insets.left
            y: body.insets.top
            width: body.columnWidth
            spacing: 12
            visible: screen.model.state === HadithsScreenModel.Loaded

            SectionTitle {
                objectName: "hadithsFixedLabel"
                visible: screen.model.fixedTiles.length > 0
                text: "THE SAHIHAIN"
            }
            HadithTileCard {
                id: fixedCard
                visible: screen.model.fixedTiles.length > 0
                width: parent.width
                Repeater {
                    model: screen.model.fixedTiles
                    CollectionTile {
                        objectName: "hadithFixedTile" + index
                        width: fixedCard.width
                    }
                }
            }
            Item {
                visible: screen.model.fixedTiles.length > 0 && screen.model.otherTiles.length > 0
                width: 1
                height: 8
            }
            SectionTitle {
                objectName: "hadithsOtherLabel"
                visible: screen.model.otherTiles.length > 0
                text: "MORE COLLECTIONS"
            }
            Rectangle {
                objectName: "hadithsGradingNote"
                visible: screen.model.otherTiles.length > 0
                width: parent.width
                height: noteText.height + 24
                radius: 14
                color: Qt.alpha("#F57F17", Theme.dark ? 0.16 : 0.1)
                AppIcon {
                    id: noteIcon
                    x: 12
                    y: 12
                    name: "info"
                    size: 20
                    color: "#F57F17"
                }
                AppText {
                    id: noteText
                    anchors.left: noteIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    y: 12
                    wrapMode: Text.Wrap
                    text: "Gradings vary in these collections — verify authenticity at your own discretion."
                    style: AppTypography.base(400, 13)
                    color: Theme.colors.textSecondary
                }
            }
            HadithTileCard {
                id: otherCard
                visible: screen.model.otherTiles.length > 0
                width: parent.width
                Repeater {
                    model: screen.model.otherTiles
                    CollectionTile {
                        objectName: "hadithOtherTile" + index
                        width: otherCard.width
                    }
                }
            }
        }

        LoadingShimmer {
            id: loadingShimmer
            objectName: "hadithsLoading"
            visible: screen.model.state === HadithsScreenModel.Loading
            x: body.insets.left
            y: body.insets.top
            width: body.columnWidth
            height: 5 * 62 + 4 * 12
            Repeater {
                model: 5
                ShimmerBox {
                    required property int index
                    shimmer: loadingShimmer
                    y: index * (62 + 12)
                    width: loadingShimmer.width
                    height: 62
                    radius: 16
                }
            }
        }
    }

    // The indicator ends at once: the loading view carries the wait.
    PullToRefresh {
        objectName: "hadithsPullToRefresh"
        flickable: body
        topInset: header.height
        refreshing: false
        onRefresh: screen.model.reload()
    }

    OfflineAnimation {
        objectName: "hadithsFailed"
        visible: screen.model.state === HadithsScreenModel.Failed
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        size: 120
        primaryColor: "#6B73FF"
        accentColor: "#9B59B6"
        onRetry: screen.model.reload()
    }

    AppEmptyState {
        objectName: "hadithsEmpty"
        visible: screen.model.state === HadithsScreenModel.Empty
        anchors.centerIn: body
        width: body.width - 48
        icon: "library_books"
        title: "No collections available"
        message: "Hadith collections will appear here"
    }
}
