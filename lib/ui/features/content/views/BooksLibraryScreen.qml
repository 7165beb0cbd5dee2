import QtQuick
import Miqvera

// The books shelf: category chips over a two-column grid of volumes, each
// card downloading, cancelling or opening its volume. The models read the
// shelf and run the downloads.
Item {
    id: screen
    objectName: "booksLibraryScreen"

    property BooksLibraryModel model: BooksLibraryModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
        objectName: "booksBack"
        visible: screen.model.canGoBack
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Books"
        subtitle: "Tafsir, Seerah & downloadable volumes"
        watermark: "كُتُب"
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: screen.model.canGoBack ? backButton : null
    }

    Flickable {
        id: chipRow
        objectName: "bookChips"
        readonly property var insets: AppKit.centeredInsets(screen.width)
        anchors.top: header.bottom
        anchors.topMargin: 16
        x: insets.left
        width: screen.width - insets.left - insets.right
        height: 38
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        contentWidth: chips.width
        contentHeight: height

        Row {
            id: chips
            spacing: 8
            Repeater {
                model: screen.model.chips
                Rectangle {
                    id: chip
                    required property var modelData
                    required property int index
                    objectName: "bookChip" + index
                    property string text: modelData.label
                    width: chipText.implicitWidth + 32
                    height: 36
                    radius: 18
                    color: modelData.selected ? Theme.colors.primary : Theme.colors.backgroundCard
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label

                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: chip.modelData.selected ? "white" : Theme.colors.primary
                        opacity: chipTap.pressed ? 0.12 : 0
                    }
                    AppText {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.modelData.label
                        style: AppTypography.base(600, 14)
                        color: chip.modelData.selected ? Theme.colors.onPrimary : Theme.colors.textSecondary
                    }
                    TapHandler {
                        id: chipTap
                        onTapped: screen.model.selectCategory(chip.modelData.category)
                    }
                }
            }
        }
    }

    Item {
        id: bodyArea
        anchors.top: chipRow.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        AppSpinner {
            objectName: "booksLoading"
            anchors.centerIn: parent
            visible: screen.model.state === BooksLibraryModel.Loading
            color: Theme.colors.primary
        }

        OfflineAnimation {
            objectName: "booksFailed"
            visible: screen.model.state === BooksLibraryModel.Failed
            anchors.fill: parent
            anchors.margins: 24
            size: 120
            title: "Inna Lillahi!"
            message: "The library couldn't load right now.\nCheck your connection and try again."
            primaryColor: Theme.colors.primary
            accentColor: "#6E4A86"
            onRetry: screen.model.reload()
        }

        Flickable {
            id: grid
            objectName: "booksGrid"
            readonly property var insets: AppKit.centeredInsets(width)
            readonly property real cellWidth: (width - insets.left - insets.right - 16) / 2
            readonly property real cellHeight: cellWidth / 0.65

            visible: screen.model.state === BooksLibraryModel.Loaded
            anchors.fill: parent
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            contentHeight: Math.max(height + 1, cards.height + insets.top + insets.bottom + PhoneSystem.safeBottom)

            // Every card of the shown books exists while it is shown: a card
            // that goes takes its running download with it.
            Grid {
                id: cards
                x: grid.insets.left
                y: grid.insets.top
                columns: 2
                columnSpacing: 16
                rowSpacing: 16

                Repeater {
                    model: screen.model.books
                    BookCard {
                        required property int index
                        objectName: "bookCard" + index
                        width: grid.cellWidth
                        height: grid.cellHeight
                        library: screen.model
                    }
                }
            }
        }
    }
}
