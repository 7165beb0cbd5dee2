import QtQuick
import QtQuick.Window
import Miqvera

// The kit gallery: the same column of blocks in light and in dark.
Window {
    id: window
    objectName: "kitGalleryWindow"
    width: 1440
    height: Math.max(720, page.implicitHeight)
    visible: true
    title: "Miqvera kit gallery"
    color: "#101412"

    KitGalleryModel { id: gallery }
    AppThemeListModel { id: themes }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.implicitHeight

        Column {
            id: page
            width: parent.width

            Rectangle {
                width: parent.width
                height: 64
                color: "#101412"
                AppText {
                    x: 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Miqvera kit"
                    style: AppTypography.headlineMedium
                    color: "#EEF2EC"
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Repeater {
                        model: themes
                        Rectangle {
                            required property string themeId
                            required property string name
                            required property color lightPrimary
                            objectName: "themeChip_" + themeId
                            width: 22
                            height: 22
                            radius: 11
                            color: lightPrimary
                            border.width: ThemeProvider.activeTheme.id === themeId ? 2 : 0
                            border.color: "#EEF2EC"
                            TapHandler { onTapped: ThemeProvider.previewThemeById(parent.themeId) }
                            HoverHandler { id: chipHover }
                            ToolTipLabel { visible: chipHover.hovered; text: parent.name }
                        }
                    }
                }
            }
            Row {
                width: parent.width
                KitGalleryColumn {
                    Theme.mode: Theme.Light
                    width: parent.width / 2
                    gallery: gallery
                    caption: "Light"
                }
                KitGalleryColumn {
                    Theme.mode: Theme.Dark
                    width: parent.width / 2
                    gallery: gallery
                    caption: "Dark"
                }
            }
        }
    }

    ToastOverlay {}

    // So the toast's look is part of what the gallery shows.
    Component.onCompleted: gallery.showToast("Reminder saved")
}
