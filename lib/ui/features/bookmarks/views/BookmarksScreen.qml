import QtQuick
import Miqvera

// The bookmark categories with their counts: a tap opens one, a long press
// offers to delete one the user made, "+" adds one.
Item {
    id: screen
    objectName: "bookmarksScreen"

    property BookmarksViewModel model: BookmarksViewModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    ReaderIconButton {
        id: backButton
        objectName: "bookmarksBack"
        icon: "arrow_back"
        color: "white"
        Accessible.name: "Back"
        onPressed: PhoneNavigator.back()
    }
    AppHeaderBandAction {
        id: addAction
        objectName: "bookmarksAddAction"
        icon: "add"
        Accessible.name: "New Category"
        onPressed: PhoneNavigator.openDialog("BookmarkAddCategoryDialog", {viewModel: screen.model})
    }
    AppHeaderBand {
        id: header
        width: parent.width
        title: "Saved"
        subtitle: "Your bookmarked hadith & duas"
        watermark: "مَحْفُوظ"
        topInset: PhoneSystem.safeTop
        colors: ["#10131C", "#1F2A44", "#3D4A6B"]
        leading: backButton
        actions: [addAction]
    }

    AppText {
        objectName: "bookmarksEmpty"
        visible: screen.model.empty
        anchors.centerIn: parent
        text: "No categories yet"
        style: AppTypography.base(500, 15)
        color: Theme.colors.textSecondary
    }

    ListView {
        id: list
        objectName: "bookmarksList"
        readonly property var insets: AppKit.centeredInsets(width)
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topMargin: 16
        bottomMargin: PhoneSystem.safeBottom + 16
        spacing: 12
        clip: true
        model: screen.model.categories
        delegate: Rectangle {
            id: card
            required property int index
            required property string name
            required property string glyph
            required property string countText
            required property bool deletable
            objectName: "bookmarkCategory" + index
            x: list.insets.left
            width: list.width - list.insets.left - list.insets.right
            height: 72
            radius: 16
            color: Theme.colors.backgroundCard
            border.width: 1
            border.color: Qt.alpha(Theme.colors.textTertiary, 0.16)
            Accessible.role: Accessible.Button
            Accessible.name: name

            Rectangle {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 22
                color: Qt.alpha(Theme.colors.primary, 0.1)
                AppIcon {
                    anchors.centerIn: parent
                    name: card.glyph
                    size: 22
                    color: Theme.colors.primary
                }
            }
            Column {
                x: 70
                anchors.verticalCenter: parent.verticalCenter
                width: card.width - 70 - 40
                spacing: 2
                AppText {
                    objectName: card.objectName + "Name"
                    width: parent.width
                    elide: Text.ElideRight
                    text: card.name
                    textFormat: Text.PlainText
                    style: AppTypography.base(600, 16)
                    color: Theme.colors.textPrimary
                }
                AppText {
                    objectName: card.objectName + "Count"
                    text: card.countText
                    style: AppTypography.base(400, 13)
                    color: Theme.colors.textSecondary
                }
            }
            AppIcon {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 22
                color: Theme.colors.textTertiary
            }
            // A press held on a default category is a plain tap; on one the
            // user made it asks to delete it, and its release opens nothing.
            property bool heldForDelete: false
            TapHandler {
                onPressedChanged: if (pressed) card.heldForDelete = false
                onTapped: if (!card.heldForDelete) screen.model.openCategory(card.index)
                onLongPressed: {
                    if (!screen.model.canDelete(card.index))
                        return
                    card.heldForDelete = true
                    PhoneNavigator.openDialog("BookmarkDeleteCategoryDialog",
                                              {viewModel: screen.model, row: card.index,
                                               title: screen.model.deleteTitle(card.index)})
                }
            }
        }
    }
}
