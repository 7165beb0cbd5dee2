import QtQuick
import QtQuick.Controls.Basic
import Miqvera

// The chapters of one collection under a search field, with the chapter
// read last offered first. The model filters and numbers them and opens the
// reader.
Item {
    id: screen
    objectName: "hadithChaptersScreen"

    // The collection key as stored.
    property string collection
    property HadithChaptersModel model: HadithChaptersModel {
        collection: screen.collection
    }

    Component.onCompleted: model.start()

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    ReaderIconButton {
        id: backButton
        objectName: "hadithChaptersBack"
        visible: screen.model.canGoBack
        icon: "arrow_back"
        color: "white"
        Accessible.name: "Back"
        onPressed: screen.model.back()
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: screen.model.title
        watermark: "أبواب"
        topInset: PhoneSystem.safeTop
        colors: ["#10131C", "#1F3A6B", "#2E6FD9"]
        leading: screen.model.canGoBack ? backButton : null
    }

    Rectangle {
        id: searchBox
        anchors.top: header.bottom
        anchors.topMargin: 16
        x: body.insets.left
        width: body.columnWidth
        height: 48
        radius: 16
        color: Theme.colors.backgroundCard
        border.width: 1
        border.color: field.activeFocus ? Qt.alpha(Theme.colors.primary, 0.5) : Qt.alpha(Theme.colors.textTertiary, 0.2)
        AppIcon {
            id: searchIcon
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: Theme.colors.textSecondary
        }
        TextField {
            id: field
            objectName: "hadithChapterField"
            anchors.left: searchIcon.right
            anchors.leftMargin: 6
            anchors.right: clearButton.visible ? clearButton.left : parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: "Search chapters…"
            placeholderTextColor: Theme.colors.textTertiary
            color: Theme.colors.textPrimary
            font.family: AppFonts.poppins
            font.pixelSize: 15
            background: null
            onTextChanged: screen.model.query = text
        }
        ReaderIconButton {
            id: clearButton
            objectName: "hadithChapterClear"
            visible: screen.model.showsClear
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            color: Theme.colors.textSecondary
            Accessible.name: "Clear"
            onPressed: field.text = ""
        }
    }

    Flickable {
        id: body
        objectName: "hadithChaptersList"
        readonly property var insets: AppKit.centeredInsets(width)
        readonly property real columnWidth: width - insets.left - insets.right

        anchors.top: searchBox.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, content.height + 16 + insets.bottom + PhoneSystem.safeBottom)

        Column {
            id: content
            x: body.insets.left
            y: 16
            width: body.columnWidth
            spacing: 14
            visible: screen.model.state === HadithChaptersModel.Loaded

            // The chapter read last, whether or not the list still has it.
            Rectangle {
                id: continueCard
                objectName: "hadithContinueCard"
                visible: screen.model.continueTitle.length > 0
                width: parent.width
                height: 76
                radius: 20
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#1F3A6B" }
                    GradientStop { position: 1; color: "#2E6FD9" }
                }
                Accessible.role: Accessible.Button
                Accessible.name: "Continue reading"
                Column {
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 18 - 64
                    spacing: 4
                    AppText {
                        text: "CONTINUE READING"
                        style: AppTypography.base(700, 11)
                        font.letterSpacing: 1.4
                        color: Qt.rgba(1, 1, 1, 0.72)
                    }
                    AppText {
                        objectName: "hadithContinueTitle"
                        width: parent.width
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: screen.model.continueTitle
                        style: AppTypography.base(600, 16)
                        color: "white"
                    }
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    radius: 18
                    color: "white"
                    AppIcon {
                        anchors.centerIn: parent
                        name: "chevron_right"
                        size: 22
                        color: "#1F3A6B"
                    }
                }
                TapHandler {
                    onTapped: screen.model.openContinue()
                }
            }

            AppText {
                objectName: "hadithChaptersNoMatch"
                visible: screen.model.noMatchText.length > 0
                width: parent.width
                topPadding: 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.model.noMatchText
                style: AppTypography.base(500, 15)
                color: Theme.colors.textSecondary
            }

            HadithTileCard {
                id: chapterTiles
                visible: screen.model.rows.length > 0
                width: parent.width
                Repeater {
                    model: screen.model.rows
                    Item {
                        id: tile
                        required property var modelData
                        required property int index
                        objectName: "hadithChapterTile" + index
                        width: chapterTiles.width
                        height: Math.max(64, texts.height + 24)
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title

                        Rectangle {
                            anchors.fill: parent
                            radius: 20
                            color: Theme.colors.primary
                            opacity: tap.pressed ? 0.08 : 0
                        }
                        Rectangle {
                            visible: tile.index > 0
                            x: 64
                            width: parent.width - 64
                            height: 1
                            color: Qt.alpha(Theme.colors.textTertiary, 0.16)
                        }
                        Rectangle {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 36
                            height: 36
                            radius: 18
                            color: Qt.alpha(Theme.colors.primary, 0.12)
                            AppText {
                                objectName: tile.objectName + "Number"
                                anchors.centerIn: parent
                                text: tile.modelData.number
                                style: AppTypography.base(700, 13)
                                color: Theme.colors.primary
                            }
                        }
                        Column {
                            id: texts
                            x: 64
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 64 - 16
                            spacing: 4
                            AppText {
                                objectName: tile.objectName + "Title"
                                width: parent.width
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                text: tile.modelData.title
                                style: AppTypography.base(600, 15)
                                color: Theme.colors.textPrimary
                            }
                            Item {
                                width: parent.width
                                height: Math.max(arabicTitle.height, countText.height)
                                Text {
                                    id: arabicTitle
                                    objectName: tile.objectName + "Arabic"
                                    visible: text.length > 0
                                    anchors.left: parent.left
                                    anchors.right: countText.left
                                    anchors.rightMargin: 12
                                    horizontalAlignment: Text.AlignRight
                                    elide: Text.ElideLeft
                                    maximumLineCount: 1
                                    textFormat: Text.PlainText
                                    text: tile.modelData.arabic
                                    font.family: AppArabicTypography.body.font.family
                                    font.pixelSize: 12
                                    color: Theme.colors.textSecondary
                                }
                                AppText {
                                    id: countText
                                    objectName: tile.objectName + "Count"
                                    anchors.right: parent.right
                                    text: tile.modelData.count
                                    style: AppTypography.base(600, 12)
                                    color: Theme.colors.textTertiary
                                }
                            }
                        }
                        TapHandler {
                            id: tap
                            onTapped: screen.model.openChapter(tile.modelData.title)
                        }
                    }
                }
            }
        }

        LoadingShimmer {
            id: loadingShimmer
            objectName: "hadithChaptersLoading"
            visible: screen.model.state === HadithChaptersModel.Loading
            x: body.insets.left
            y: 16
            width: body.columnWidth
            height: 6 * 62 + 5 * 10
            Repeater {
                model: 6
                ShimmerBox {
                    required property int index
                    shimmer: loadingShimmer
                    y: index * (62 + 10)
                    width: loadingShimmer.width
                    height: 62
                    radius: 16
                }
            }
        }
    }

    PullToRefresh {
        objectName: "hadithChaptersPullToRefresh"
        flickable: body
        topInset: searchBox.y + searchBox.height
        refreshing: false
        onRefresh: screen.model.reload()
    }

    OfflineAnimation {
        objectName: "hadithChaptersFailed"
        visible: screen.model.state === HadithChaptersModel.Failed
        anchors.top: searchBox.bottom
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
        objectName: "hadithChaptersEmpty"
        visible: screen.model.state === HadithChaptersModel.Empty
        anchors.centerIn: body
        width: body.width - 48
        icon: "menu_book"
        title: "No chapters found"
    }
}
