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

    // "kit" (the core kit in light and dark) or "desktop" (the desktop kit).
    property string page: "kit"
    property bool desktopDark: false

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
                    x: 220
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Repeater {
                        model: [{ id: "kit", label: "Kit" }, { id: "desktop", label: "Desktop" },
                                { id: "light", label: "Light" }, { id: "dark", label: "Dark" }]
                        Rectangle {
                            required property var modelData
                            readonly property bool isPage: modelData.id === "kit" || modelData.id === "desktop"
                            readonly property bool selected: isPage ? window.page === modelData.id
                                                                    : window.desktopDark === (modelData.id === "dark")
                            objectName: "galleryTab_" + modelData.id
                            visible: isPage || window.page === "desktop"
                            width: tabLabel.implicitWidth + 24
                            height: 28
                            radius: 14
                            color: selected ? "#EEF2EC" : "transparent"
                            border.width: 1
                            border.color: "#3A443F"
                            AppText {
                                id: tabLabel
                                anchors.centerIn: parent
                                text: parent.modelData.label
                                style: AppTypography.labelMedium
                                color: parent.selected ? "#101412" : "#EEF2EC"
                            }
                            TapHandler {
                                onTapped: {
                                    if (parent.isPage)
                                        window.page = parent.modelData.id
                                    else
                                        window.desktopDark = parent.modelData.id === "dark"
                                }
                            }
                        }
                    }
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
            DesktopKitPage {
                visible: window.page === "desktop"
                width: parent.width
                height: visible ? implicitHeight : 0
                Theme.mode: window.desktopDark ? Theme.Dark : Theme.Light
            }
            Row {
                visible: window.page === "kit"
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
