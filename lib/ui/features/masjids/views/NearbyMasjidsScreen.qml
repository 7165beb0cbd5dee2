import QtQuick
import Miqvera

// The mosques around the device, nearest first: a card each with its
// distance, the accessibility tag and "Go" for driving directions; a tap on
// a card opens its details. The model searches as soon as it is made.
Item {
    id: screen
    objectName: "nearbyMasjidsScreen"

    property NearbyMasjidsViewModel model: NearbyMasjidsViewModel {}
    // The row whose details sheet is open, or -1.
    property int sheetRow: -1
    readonly property var sheetData: sheetRow >= 0 && sheetRow < model.rows.length ? model.rows[sheetRow] : null
    readonly property bool showsList: !model.isLoading && !model.hasError && !model.isEmpty

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
        objectName: "masjidsBack"
    }
    AppHeaderBandAction {
        id: searchButton
        objectName: "masjidsSearch"
        icon: "my_location"
        Accessible.name: "Search again"
        onPressed: screen.model.search()
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Nearby Masjids"
        subtitle: "Find a place to pray"
        watermark: "مسجد"
        watermarkSize: 50
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: backButton
        actions: [searchButton]
    }

    Flickable {
        id: list
        objectName: "masjidsList"
        readonly property var insets: AppKit.centeredInsets(width, 20, 18, 30)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: screen.showsList
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, cards.height + insets.top + insets.bottom + PhoneSystem.safeBottom)

        Column {
            id: cards
            objectName: "masjidsCards"
            x: list.insets.left
            y: list.insets.top
            width: list.width - list.insets.left - list.insets.right
            spacing: 12
            opacity: 0

            NumberAnimation {
                id: fadeIn
                target: cards
                property: "opacity"
                from: 0
                to: 1
                duration: 400
                easing.type: Easing.OutQuad
            }
            Connections {
                target: screen.model
                function onListShown() { fadeIn.restart() }
            }

            Row {
                spacing: 6
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Nearby"
                    style: AppTypography.base(700, 18)
                    color: Theme.colors.textPrimary
                }
                AppText {
                    objectName: "masjidsCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.model.countText
                    style: AppTypography.base(500, 14)
                    color: Theme.colors.textSecondary
                }
            }

            Repeater {
                model: screen.model.rows
                MasjidCard {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "masjidCard" + card.index
                    width: cards.width
                    row: card.modelData
                    onOpened: screen.sheetRow = card.index
                    onGo: screen.model.openDirections(card.index)
                }
            }
        }
    }

    PullToRefresh {
        objectName: "masjidsPullToRefresh"
        flickable: list
        topInset: header.height
        color: Theme.colors.primary
        strokeWidth: 2.5
        refreshing: false
        onRefresh: screen.model.search()
    }

    LoadingShimmer {
        id: masjidsShimmer
        objectName: "masjidsShimmer"
        readonly property var insets: AppKit.centeredInsets(screen.width, 20, 18, 30)
        visible: screen.model.isLoading
        baseColor: Theme.dark ? Qt.rgba(1, 1, 1, 15 / 255) : "#E4E6EA"
        highlightColor: Theme.dark ? Qt.rgba(1, 1, 1, 30 / 255) : "#F3F4F6"
        x: insets.left
        y: header.height + insets.top
        width: screen.width - insets.left - insets.right
        height: 6 * 88 + 5 * 12
        Repeater {
            model: 6
            ShimmerBox {
                required property int index
                objectName: "masjidsShimmerCard" + index
                shimmer: masjidsShimmer
                y: index * (88 + 12)
                width: masjidsShimmer.width
                height: 88
                radius: 18
            }
        }
    }

    Column {
        objectName: "masjidsEmpty"
        visible: !screen.model.isLoading && !screen.model.hasError && screen.model.isEmpty
        anchors.centerIn: list
        width: list.width - 48
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            radius: 28
            color: Qt.alpha(Theme.colors.primary, 0.1)
            AppIcon {
                anchors.centerIn: parent
                name: "mosque"
                size: 52
                color: Theme.colors.primary
            }
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "No masjids found nearby"
            style: AppTypography.base(700, 18)
            color: Theme.colors.textPrimary
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Try again from a different location"
            style: AppTypography.base(400, 14)
            color: Theme.colors.textSecondary
        }
        Item {
            id: retry
            objectName: "masjidsRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            width: retryRow.implicitWidth + 24
            height: 40
            Accessible.role: Accessible.Button
            Accessible.name: "Retry"
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.colors.primary
                opacity: retryTap.pressed ? 0.1 : 0
            }
            Row {
                id: retryRow
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "refresh"
                    size: 20
                    color: Theme.colors.primary
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Retry"
                    style: AppTypography.base(600, 15)
                    color: Theme.colors.primary
                }
            }
            TapHandler {
                id: retryTap
                onTapped: screen.model.search()
            }
        }
    }

    OfflineAnimation {
        objectName: "masjidsError"
        visible: !screen.model.isLoading && screen.model.hasError
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        title: "Allahu Akbar!"
        message: screen.model.errorMessage
        size: 120
        onRetry: screen.model.search()
    }

    MasjidDetailsSheet {
        objectName: "masjidSheet"
        anchors.fill: parent
        row: screen.sheetData
        open: screen.sheetData !== null
        onDismissed: screen.sheetRow = -1
        onNavigate: {
            const row = screen.sheetRow
            screen.sheetRow = -1
            screen.model.openDirections(row)
        }
    }
}
