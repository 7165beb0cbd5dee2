import QtQuick
import Miqvera

// The du'a categories: a featured card over a two-column grid, each card in
// its palette colours with its theme's Arabic word. The model loads, orders
// and names them, and decides where a tap leads.
Item {
    id: screen
    objectName: "duasScreen"

    property DuasScreenModel model: DuasScreenModel {}

    // A category card: the gradient, the faint Arabic word cut by the top
    // right corner, the name at the bottom left. The whole card is one tap.
    component CategoryCard: Item {
        id: card
        property var entry
        property real titleSize: 17
        property real watermarkSize: 40
        // The name reads across the whole gradient: white, the dark ink, or
        // white on a faint scrim of its own where neither reads on both ends.
        readonly property var look: AppColors.textAcross(entry.colors[0], entry.colors[entry.colors.length - 1], 1)
        signal tapped()

        Accessible.role: Accessible.Button
        Accessible.name: entry.displayName

        DiagonalGradientBox {
            anchors.fill: parent
            radius: 22
            colors: card.entry.colors
        }
        Item {
            anchors.fill: parent
            clip: true
            AppText {
                objectName: card.objectName + "Watermark"
                anchors.right: parent.right
                anchors.rightMargin: -10
                y: -card.watermarkSize * 0.25
                text: card.entry.watermark
                style: AppArabicTypography.header(700, card.watermarkSize)
                color: Qt.rgba(1, 1, 1, 0.18)
            }
        }
        Rectangle {
            objectName: card.objectName + "Scrim"
            visible: color.a > 0
            x: title.x - 8
            y: title.y - 6
            width: Math.min(title.contentWidth, title.width) + 16
            height: title.height + 12
            radius: 12
            color: card.look.scrim
        }
        AppText {
            id: title
            objectName: card.objectName + "Title"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: card.entry.displayName
            style: AppTypography.base(700, card.titleSize)
            color: card.look.text
        }
        Rectangle {
            anchors.fill: parent
            radius: 22
            color: "white"
            opacity: tap.pressed ? 0.14 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
        TapHandler {
            id: tap
            onTapped: card.tapped()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
        visible: screen.model.canGoBack
    }
    AppHeaderBandAction {
        id: searchAction
        objectName: "duasSearchAction"
        icon: "search"
        Accessible.name: "Search"
        onPressed: screen.model.openSearch()
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Duas"
        subtitle: "A supplication for every occasion"
        watermark: "دُعَاء"
        topInset: PhoneSystem.safeTop
        colors: ["#2A1B3D", "#6E4A86", "#C97B8B"]
        leading: screen.model.canGoBack ? backButton : null
        actions: [searchAction]
    }

    Flickable {
        id: body
        readonly property var insets: AppKit.centeredInsets(width)
        readonly property real columnWidth: width - insets.left - insets.right

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, content.height + insets.top + insets.bottom + PhoneSystem.safeBottom)

        Column {
            id: content
            x: body.insets.left
            y: body.insets.top
            width: body.columnWidth
            spacing: 14
            visible: screen.model.state === DuasScreenModel.Loaded

            CategoryCard {
                objectName: "duaCategoryCard0"
                visible: screen.model.cards.length > 0
                entry: screen.model.cards.length > 0 ? screen.model.cards[0] : ({displayName: "", watermark: "", colors: ["#000", "#000"]})
                width: parent.width
                height: 170
                titleSize: 24
                watermarkSize: 60
                onTapped: screen.model.openCategory(0)
            }

            Grid {
                id: grid
                objectName: "duaCategoryGrid"
                visible: screen.model.cards.length > 1
                width: parent.width
                columns: 2
                columnSpacing: 14
                rowSpacing: 14
                readonly property real cellWidth: (width - columnSpacing) / 2

                Repeater {
                    model: screen.model.cards.slice(1)
                    CategoryCard {
                        required property var modelData
                        required property int index
                        objectName: "duaCategoryCard" + (index + 1)
                        entry: modelData
                        width: grid.cellWidth
                        height: grid.cellWidth / 1.25
                        onTapped: screen.model.openCategory(index + 1)
                    }
                }
            }
        }

        LoadingShimmer {
            id: shimmer
            objectName: "duasLoading"
            visible: screen.model.state === DuasScreenModel.Loading
            x: body.insets.left
            y: body.insets.top
            width: body.columnWidth
            height: 170 + 14 + (width - 14) / 2 / 1.25

            ShimmerBox {
                shimmer: shimmer
                width: parent.width
                height: 170
                radius: 22
            }
            ShimmerBox {
                shimmer: shimmer
                y: 184
                width: (parent.width - 14) / 2
                height: width / 1.25
                radius: 22
            }
            ShimmerBox {
                shimmer: shimmer
                x: (parent.width + 14) / 2
                y: 184
                width: (parent.width - 14) / 2
                height: width / 1.25
                radius: 22
            }
        }
    }

    OfflineAnimation {
        objectName: "duasFailed"
        visible: screen.model.state === DuasScreenModel.Failed
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        size: 120
        title: "Astaghfirullah!"
        message: "Du'as couldn't be fetched right now.\nCheck your connection and try again."
        primaryColor: Theme.colors.primary
        accentColor: Theme.colors.textSecondary
        onRetry: screen.model.retry()
    }

    AppEmptyState {
        objectName: "duasEmpty"
        visible: screen.model.state === DuasScreenModel.Empty
        anchors.centerIn: body
        width: body.width - 48
        icon: "menu_book"
        title: "No duas found"
        message: "Dua categories will appear here"
    }
}
