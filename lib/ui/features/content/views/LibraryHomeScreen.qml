import QtQuick
import Miqvera

// The library's entrance: a card per section under the header band, the
// bookmarks and search actions, and the card that continues the last-read
// surah. The model decides what shows and where each tap leads.
Item {
    id: screen
    objectName: "libraryHomeScreen"

    property LibraryHomeModel model: LibraryHomeModel {}

    // A section: its gradient, the Arabic word faint in the top right corner,
    // the title and subtitle at the bottom left. The whole card is one tap.
    component SectionCard: Item {
        id: card
        property var section
        property var colors: section.colors
        property real titleSize: 18
        property real watermarkSize: 40
        // The words read across the whole gradient: white, the dark ink, or
        // white on a faint scrim of their own where neither reads on both ends.
        readonly property var look: AppColors.textAcross(colors[0], colors[colors.length - 1], 0.85)
        // The words at the bottom stay clear of the watermark above them, so
        // the card grows with a larger text size.
        implicitHeight: watermark.y + watermark.height + words.implicitHeight + 16
        signal tapped()

        Accessible.role: Accessible.Button
        Accessible.name: section.title

        SoftShadow {
            anchors.fill: parent
            radius: 20
            color: Qt.rgba(0, 0, 0, 0.10)
            offsetY: 4
            blur: 12
        }
        DiagonalGradientBox {
            anchors.fill: parent
            radius: 20
            colors: card.colors
        }
        Item {
            // The watermark may reach past the corner; the card's outline
            // cuts it.
            anchors.fill: parent
            clip: true
            AppText {
                id: watermark
                objectName: card.objectName + "Watermark"
                anchors.right: parent.right
                anchors.rightMargin: 14
                y: 4
                text: card.section.arabic
                style: AppArabicTypography.header(700, card.watermarkSize)
                color: Qt.rgba(1, 1, 1, 0.16)
            }
        }
        Rectangle {
            objectName: card.objectName + "Scrim"
            visible: color.a > 0
            x: words.x - 8
            y: words.y - 6
            width: Math.min(Math.max(title.contentWidth, subtitle.contentWidth), words.width) + 16
            height: words.height + 12
            radius: 12
            color: card.look.scrim
        }
        Column {
            id: words
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            spacing: 4
            AppText {
                id: title
                objectName: card.objectName + "Title"
                width: parent.width
                wrapMode: Text.Wrap
                text: card.section.title
                style: AppTypography.base(700, card.titleSize)
                color: card.look.text
            }
            AppText {
                id: subtitle
                objectName: card.objectName + "Subtitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: card.section.subtitle
                style: AppTypography.base(500, 12)
                color: card.look.softText
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 20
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
        id: bookmarksAction
        objectName: "libraryBookmarksAction"
        icon: "bookmark_border"
        Accessible.name: "Bookmarks"
        onPressed: screen.model.openBookmarks()
    }
    AppHeaderBandAction {
        id: searchAction
        objectName: "librarySearchAction"
        icon: "search"
        Accessible.name: "Search"
        onPressed: screen.model.openSearch()
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Library"
        subtitle: "Qur'an, Hadith, duas, seerah & books"
        watermark: "مَكْتَبَة"
        topInset: PhoneSystem.safeTop
        colors: ["#10131C", "#1F2A44", "#3D4A6B"]
        leading: screen.model.canGoBack ? backButton : null
        actions: [bookmarksAction, searchAction]
    }

    Flickable {
        id: body
        readonly property var insets: AppKit.centeredInsets(width)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        // Scrolls (and bounces) even when everything fits.
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: content.height + insets.top + insets.bottom + PhoneSystem.safeBottom

        Column {
            id: content
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 14

            Item {
                id: continueCard
                objectName: "continueReadingCard"
                visible: screen.model.showContinueCard
                width: parent.width
                height: Math.max(76, continueWords.implicitHeight + 24)
                Accessible.role: Accessible.Button
                Accessible.name: "Continue reading " + screen.model.continueTitle

                AppCard {
                    anchors.fill: parent
                    padding: 0
                }
                Column {
                    id: continueWords
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.right: playButton.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        readonly property var style: AppTypography.base(700, 11)
                        text: "CONTINUE READING"
                        color: Theme.colors.textTertiary
                        font.family: style.font.family
                        font.weight: style.font.weight
                        font.pixelSize: style.size
                        font.letterSpacing: 1.4
                    }
                    AppText {
                        objectName: "continueTitle"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: screen.model.continueTitle
                        style: AppTypography.base(700, 17)
                        color: Theme.colors.textPrimary
                    }
                }
                Rectangle {
                    id: playButton
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    radius: 22
                    color: Theme.colors.primary
                    AppIcon {
                        anchors.centerIn: parent
                        name: "play_arrow"
                        size: 26
                        color: Theme.colors.onPrimary
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: Theme.colors.primary
                    opacity: continueTap.pressed ? 0.10 : 0
                }
                TapHandler {
                    id: continueTap
                    onTapped: screen.model.openContinueReading()
                }
            }

            SectionCard {
                objectName: "quranCard"
                section: screen.model.sections[0]
                colors: screen.model.quranGradient(Theme.colors.primary)
                width: parent.width
                height: Math.max(176, implicitHeight)
                titleSize: 26
                watermarkSize: 60
                onTapped: screen.model.openSection(section.key)
            }

            Grid {
                id: halves
                width: parent.width
                columns: 2
                columnSpacing: 14
                rowSpacing: 14
                readonly property real cellWidth: (width - columnSpacing) / 2
                // One height for every half card: the tallest one's.
                readonly property real cellHeight: {
                    let tallest = 156
                    for (let i = 0; i < halfCards.count; ++i) {
                        const card = halfCards.itemAt(i)
                        if (card)
                            tallest = Math.max(tallest, card.implicitHeight)
                    }
                    return tallest
                }

                Repeater {
                    id: halfCards
                    model: screen.model.sections.slice(1)
                    SectionCard {
                        required property var modelData
                        objectName: modelData.key + "Card"
                        section: modelData
                        width: halves.cellWidth
                        height: halves.cellHeight
                        onTapped: screen.model.openSection(section.key)
                    }
                }
            }
        }
    }
}
