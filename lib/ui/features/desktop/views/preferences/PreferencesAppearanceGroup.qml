import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// Light or dark, the colour theme and the text size. Each choice goes
// straight to the theme provider, so none of them waits for the page.
PreferencesGroup {
    id: root

    property PreferencesModel page
    property PreferencesAppearanceGroupModel groupModel: PreferencesAppearanceGroupModel {}

    title: "Appearance"
    padded: true

    component Miniature: Rectangle {
        id: mini
        property bool dark
        color: dark ? "#0B110F" : "#F4F1E9"
        readonly property skyScene scene: SkyScenes.sceneFor(dark ? "Maghrib" : "Dhuhr")

        Rectangle {
            width: 12
            height: parent.height
            color: mini.dark ? "#0E1512" : "#ECE8DD"
        }
        Rectangle {
            x: 18
            y: 8
            width: parent.width - 24
            height: parent.height * 0.42
            radius: 4
            gradient: Gradient {
                GradientStop { position: SkyScenes.stops[0]; color: mini.scene.colors[0] }
                GradientStop { position: SkyScenes.stops[1]; color: mini.scene.colors[1] }
                GradientStop { position: SkyScenes.stops[2]; color: mini.scene.colors[2] }
                GradientStop { position: SkyScenes.stops[3]; color: mini.scene.colors[3] }
            }
        }
        Row {
            x: 18
            y: 8 + parent.height * 0.42 + 5
            spacing: 4
            Repeater {
                model: 3
                Rectangle {
                    width: (mini.width - 24 - 8) / 3
                    height: mini.height * 0.28
                    radius: 3
                    color: mini.dark ? "#131C18" : "#FFFFFF"
                }
            }
        }
    }

    PreferencesFieldLabel { text: "Theme" }
    Flow {
        width: parent.width
        spacing: 12
        Repeater {
            model: root.groupModel.themeTiles
            Column {
                id: themeTile
                required property var modelData
                objectName: "themeTile_" + modelData.name
                spacing: 6

                Rectangle {
                    width: 112
                    height: 72
                    radius: 10
                    color: "transparent"
                    border.width: themeTile.modelData.selected ? 2 : 1
                    border.color: themeTile.modelData.selected ? Theme.desktopPalette.highlight
                                                               : Theme.desktopPalette.lineStrong
                    Item {
                        anchors.fill: parent
                        anchors.margins: 3
                        clip: true
                        // System shows the light window's left half beside the dark one's right half.
                        Item {
                            width: themeTile.modelData.mode === 0 ? parent.width / 2 : parent.width
                            height: parent.height
                            clip: true
                            visible: themeTile.modelData.mode !== 2
                            Miniature { width: parent.parent.width; height: parent.height; dark: false }
                        }
                        Item {
                            x: themeTile.modelData.mode === 0 ? parent.width / 2 : 0
                            width: themeTile.modelData.mode === 0 ? parent.width / 2 : parent.width
                            height: parent.height
                            clip: true
                            visible: themeTile.modelData.mode !== 1
                            Miniature {
                                x: themeTile.modelData.mode === 0 ? -parent.x : 0
                                width: parent.parent.width
                                height: parent.height
                                dark: true
                            }
                        }
                    }
                    // The keyboard's way to the tile; the whole tile takes clicks.
                    DesktopPressableBase {
                        anchors.fill: parent
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: themeTile.modelData.name + " appearance"
                        Accessible.checkable: true
                        Accessible.checked: themeTile.modelData.selected
                        Accessible.focusable: true
                        Accessible.onPressAction: activate()
                        onActivated: root.groupModel.setThemeMode(themeTile.modelData.mode)
                        DesktopFocusRing { controlRadius: 10 }
                    }
                }
                AppText {
                    text: themeTile.modelData.name
                    style: DesktopType.sans(12.5, themeTile.modelData.selected ? 600 : 400)
                    color: themeTile.modelData.selected ? Theme.desktopPalette.text : Theme.desktopPalette.text2
                }
                TapHandler { onTapped: root.groupModel.setThemeMode(themeTile.modelData.mode) }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }

    PreferencesFieldLabel { text: "Color theme" }
    Flow {
        width: parent.width
        spacing: 12
        Repeater {
            model: root.groupModel.colorThemeTiles
            Column {
                id: colorTile
                required property var modelData
                objectName: "colorTile_" + modelData.id
                width: 84
                spacing: 6
                Controls.ToolTip.visible: tileHover.hovered || colorKeys.activeFocus
                Controls.ToolTip.text: modelData.description
                Controls.ToolTip.delay: 500

                Rectangle {
                    width: parent.width
                    height: 54
                    radius: 10
                    color: colorTile.modelData.base
                    border.width: colorTile.modelData.selected ? 2 : 1
                    border.color: colorTile.modelData.selected ? Theme.desktopPalette.highlight
                                                               : Theme.desktopPalette.lineStrong
                    Row {
                        anchors.fill: parent
                        anchors.margins: 8
                        spacing: 5
                        Rectangle { width: 8; height: parent.height; radius: 3; color: colorTile.modelData.panel }
                        Rectangle {
                            width: parent.width - 8 - 8 - 2 * 5
                            height: parent.height
                            radius: 4
                            color: colorTile.modelData.card
                            Rectangle {
                                x: 5
                                y: 6
                                width: parent.width * 0.6
                                height: 5
                                radius: 2.5
                                color: colorTile.modelData.positive
                            }
                        }
                        Rectangle { width: 8; height: parent.height; radius: 3; color: colorTile.modelData.highlight }
                    }
                    // The keyboard's way to the tile; the whole tile takes clicks.
                    DesktopPressableBase {
                        id: colorKeys
                        anchors.fill: parent
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: colorTile.modelData.name + " color theme"
                        Accessible.checkable: true
                        Accessible.checked: colorTile.modelData.selected
                        Accessible.focusable: true
                        Accessible.onPressAction: activate()
                        onActivated: root.groupModel.setColorTheme(colorTile.modelData.id)
                        DesktopFocusRing { controlRadius: 10 }
                    }
                }
                DesktopElidedText {
                    width: parent.width
                    text: colorTile.modelData.name
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    style: DesktopType.sans(12, colorTile.modelData.selected ? 600 : 400)
                    color: colorTile.modelData.selected ? Theme.desktopPalette.text : Theme.desktopPalette.text2
                }
                TapHandler { onTapped: root.groupModel.setColorTheme(colorTile.modelData.id) }
                HoverHandler { id: tileHover; cursorShape: Qt.PointingHandCursor }
            }
        }
    }

    PreferencesFieldLabel { text: "Text size" }
    DesktopSegmented {
        id: textSize
        objectName: "textSizeChoice"
        segments: root.groupModel.textSizeOptions
        value: root.groupModel.selectedTextSize
        onChanged: function(value) { root.groupModel.setTextSize(value) }
    }
}
