import QtQuick
import QtQuick.Controls
import Miqvera

// The items of one category, newest first: a tap opens the reader, the
// "more" menu removes the item.
Item {
    id: screen
    objectName: "bookmarkCategoryScreen"

    property string categoryId
    property string categoryName
    property BookmarkCategoryViewModel model: BookmarkCategoryViewModel {
        categoryId: screen.categoryId
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    ReaderIconButton {
        id: backButton
        objectName: "bookmarkCategoryBack"
        icon: "arrow_back"
        color: "white"
        Accessible.name: "Back"
        onPressed: PhoneNavigator.back()
    }
    AppHeaderBand {
        id: header
        width: parent.width
        title: screen.categoryName
        subtitle: screen.model.countText
        topInset: PhoneSystem.safeTop
        colors: ["#10131C", "#1F2A44", "#3D4A6B"]
        leading: backButton
    }

    AppText {
        objectName: "bookmarkCategoryEmpty"
        visible: screen.model.empty
        anchors.centerIn: parent
        text: "No bookmarks in this category"
        style: AppTypography.base(500, 15)
        color: Theme.colors.textSecondary
    }

    ListView {
        id: list
        objectName: "bookmarkItemsList"
        readonly property var insets: AppKit.centeredInsets(width)
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topMargin: 16
        bottomMargin: PhoneSystem.safeBottom + 16
        spacing: 12
        clip: true
        model: screen.model.items
        delegate: Rectangle {
            id: card
            required property int index
            required property string title
            required property string typeLabel
            required property string collectionName
            objectName: "bookmarkItem" + index
            x: list.insets.left
            width: list.width - list.insets.left - list.insets.right
            height: Math.max(76, texts.height + 28)
            radius: 16
            color: Theme.colors.backgroundCard
            border.width: 1
            border.color: Qt.alpha(Theme.colors.textTertiary, 0.16)

            // The menu button keeps its own taps.
            Item {
                width: card.width - 52
                height: card.height
                TapHandler { onTapped: screen.model.open(card.index) }
            }
            Column {
                id: texts
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: card.width - 16 - 52
                spacing: 8
                AppText {
                    objectName: card.objectName + "Title"
                    width: parent.width
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    style: AppTypography.base(600, 15)
                    color: Theme.colors.textPrimary
                }
                Row {
                    spacing: 8
                    Rectangle {
                        width: typeText.implicitWidth + 14
                        height: 22
                        radius: 6
                        color: Qt.alpha(Theme.colors.primary, 0.12)
                        AppText {
                            id: typeText
                            objectName: card.objectName + "Type"
                            anchors.centerIn: parent
                            text: card.typeLabel
                            textFormat: Text.PlainText
                            style: AppTypography.base(600, 11)
                            color: Theme.colors.primary
                        }
                    }
                    AppText {
                        objectName: card.objectName + "Collection"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, texts.width - typeText.implicitWidth - 24)
                        elide: Text.ElideRight
                        text: card.collectionName
                        textFormat: Text.PlainText
                        style: AppTypography.base(400, 12)
                        color: Theme.colors.textSecondary
                    }
                }
            }
            Item {
                id: more
                objectName: card.objectName + "More"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                Accessible.role: Accessible.Button
                Accessible.name: "More"
                AppIcon {
                    anchors.centerIn: parent
                    name: "more_vert"
                    size: 22
                    color: Theme.colors.textSecondary
                }
                TapHandler { onTapped: menu.open() }

                Popup {
                    id: menu
                    // Escape and Back reach a popup only while it holds the focus.
                    focus: true
                    y: more.height
                    x: more.width - width
                    padding: 6
                    background: Rectangle {
                        radius: 12
                        color: Theme.colors.backgroundCard
                        border.width: 1
                        border.color: Qt.alpha(Theme.colors.textTertiary, 0.25)
                    }
                    contentItem: Item {
                        objectName: card.objectName + "Remove"
                        implicitWidth: 150
                        implicitHeight: 44
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 10
                            spacing: 12
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "delete"
                                size: 20
                                color: Theme.colors.error
                            }
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Remove"
                                style: AppTypography.base(500, 14)
                                color: Theme.colors.textPrimary
                            }
                        }
                        TapHandler {
                            onTapped: {
                                menu.close()
                                screen.model.remove(card.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
