import QtQuick
import Miqvera

// The desktop kit in the brightness in force here: text styles, glyphs,
// buttons, chips, segmented controls, avatars, moons, a page frame and the
// five skies.
Rectangle {
    id: root

    property string caption: Theme.dark ? "Desktop kit · dark" : "Desktop kit · light"
    property string method: "mwl"
    property int pressedCount: 0
    readonly property desktopPalette pal: Theme.desktopPalette

    implicitWidth: 1600
    implicitHeight: column.implicitHeight + 64
    color: pal.base

    component Section: Column {
        property string title
        default property alias content: body.data
        width: column.width
        spacing: 12
        AppText {
            text: parent.title.toUpperCase()
            style: DesktopType.eyebrow()
            color: root.pal.text3
        }
        Column {
            id: body
            width: parent.width
            spacing: 12
        }
    }

    Column {
        id: column
        x: 40
        y: 32
        width: root.width - 80
        spacing: 32

        AppText {
            text: root.caption
            style: DesktopType.serif(40)
            color: root.pal.text
        }

        Section {
            title: "Type"
            DesktopCard {
                width: parent.width
                Column {
                    spacing: 6
                    AppText { text: "Serif 56 · Today"; style: DesktopType.serif(56, 1.0); color: root.pal.text }
                    AppText { text: "Sans 18 semibold · Next prayer"; style: DesktopType.sans(18, 600); color: root.pal.text }
                    AppText { text: "Sans 14 · Prayer times follow your place and method."; style: DesktopType.sans(14); color: root.pal.text2 }
                    AppText { text: "Sans 9.5 · a size between whole pixels"; style: DesktopType.sans(9.5, 500); color: root.pal.text2 }
                    AppText { text: "Body small · Updated a minute ago"; style: DesktopType.bodySmall; color: root.pal.text3 }
                    AppText { text: "EYEBROW · NEXT PRAYER"; style: DesktopType.eyebrow(); color: root.pal.text3 }
                    Row {
                        spacing: 24
                        AppText { text: "04:51:08"; style: DesktopType.numeral(44); color: root.pal.text }
                        AppText { text: "11:11:11"; style: DesktopType.numeral(44); color: root.pal.text }
                        AppText { text: "1:07 PM"; style: DesktopType.numeral(44, 500); color: root.pal.positiveText }
                    }
                    AppText { text: "الفجر · العصر"; style: DesktopType.arabic(28); color: root.pal.highlight }
                    AppText { text: "١ رمضان " + HijriNames.arabicDigits(1447); style: DesktopType.arabicDate(22); color: root.pal.text2 }
                }
            }
        }

        Section {
            title: "Glyphs · regular, duotone, fill"
            Repeater {
                model: Glyphs.styles
                Flow {
                    id: glyphRow
                    required property string modelData
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: Glyphs.names
                        GlyphIcon {
                            required property string modelData
                            glyph: modelData
                            size: 24
                            color: root.pal.text
                            duotone: glyphRow.modelData === "duotone"
                            fill: glyphRow.modelData === "fill"
                        }
                    }
                }
            }
        }

        Section {
            title: "Buttons"
            Repeater {
                model: [AppButtonSize.Small, AppButtonSize.Medium, AppButtonSize.Large]
                Flow {
                    required property int modelData
                    width: parent.width
                    spacing: 10
                    DesktopButton { label: "Primary"; size: parent.modelData; glyph: "check"; onPressed: root.pressedCount++ }
                    DesktopButton { label: "Secondary"; size: parent.modelData; variant: AppButtonVariant.Secondary; glyph: "sliders-horizontal"; onPressed: root.pressedCount++ }
                    DesktopButton { label: "Text"; size: parent.modelData; variant: AppButtonVariant.Text; onPressed: root.pressedCount++ }
                    DesktopButton { label: "Highlighted"; size: parent.modelData; highlighted: true; glyph: "download-simple"; onPressed: root.pressedCount++ }
                    DesktopButton { label: "Disabled"; size: parent.modelData }
                    DesktopButton { label: "Disabled"; size: parent.modelData; variant: AppButtonVariant.Secondary }
                    DesktopButton { label: "Saving"; size: parent.modelData; loading: true; onPressed: root.pressedCount++ }
                    DesktopButton {
                        label: "Own icon"
                        size: parent.modelData
                        variant: AppButtonVariant.Secondary
                        glyph: "x"
                        icon: Component { MoonPhase { day: 12; dark: root.pal.dark; size: 14 } }
                        onPressed: root.pressedCount++
                    }
                }
            }
            Item {
                width: 420
                height: expanded.height
                DesktopButton { id: expanded; label: "Continue"; expand: true; size: AppButtonSize.Large; onPressed: root.pressedCount++ }
            }
        }

        Section {
            title: "Chips, tiles, segmented, avatars"
            Flow {
                width: parent.width
                spacing: 10
                DesktopChip { label: "Next"; dot: true }
                DesktopChip { label: "Alerts on"; glyph: "bell" }
                DesktopChip { label: "Dot and glyph"; dot: true; glyph: "moon-stars"; size: 10 }
                DesktopChip { label: "Estimate"; background: root.pal.highlightSoft; foreground: root.pal.highlight }
                DesktopChip { label: "Could not refresh"; background: Qt.rgba(0, 0, 0, 0); foreground: root.pal.danger; glyph: "warning-circle" }
                DesktopChip { width: 90; label: "A label cut short by its width"; dot: true }
            }
            Flow {
                width: parent.width
                spacing: 10
                DesktopIconTile { icon: "bell" }
                DesktopIconTile { icon: "compass" }
                DesktopIconTile { icon: "calendar-dots" }
                DesktopIconTile { icon: "hand-heart" }
                DesktopIconTile { icon: "sun-horizon" }
            }
            Flow {
                width: parent.width
                spacing: 16
                DesktopSegmented {
                    segments: [{ value: "mwl", label: "MWL" }, { value: "isna", label: "ISNA" },
                               { value: "umm", label: "Umm al-Qura" }, { value: "egypt", label: "Egypt" }]
                    value: root.method
                    onChanged: (value) => root.method = value
                }
                DesktopSegmented {
                    segments: [{ value: 12, label: "12-hour" }, { value: 24, label: "24-hour" }]
                    value: 24
                }
            }
            Flow {
                width: parent.width
                spacing: 14
                DesktopAvatar { displayName: "amina"; size: 40 }
                DesktopAvatar { displayName: ""; size: 40 }
                DesktopAvatar { displayName: "Yusuf"; pictureUrl: "http://example.invalid/a.png"; size: 28 }
                DesktopAvatar { displayName: "Zaynab"; size: 56 }
            }
        }

        Section {
            title: "Moon · days 1, 8, 15, 22, 29"
            Row {
                spacing: 18
                Repeater {
                    model: [1, 8, 15, 22, 29]
                    Column {
                        required property int modelData
                        spacing: 6
                        MoonPhase { day: parent.modelData; dark: root.pal.dark; size: 48 }
                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: String(parent.modelData)
                            style: DesktopType.numeral(12, 400)
                            color: root.pal.text2
                        }
                    }
                }
            }
        }

        Section {
            title: "Page frame"
            Rectangle {
                width: parent.width
                height: 300
                radius: 18
                color: root.pal.base
                border.width: 1
                border.color: root.pal.lineStrong
                clip: true
                DesktopPage {
                    anchors.fill: parent
                    eyebrow: "Preferences"
                    title: "Your place"
                    subtitle: "Prayer times follow the city and the calculation method."
                    titleTrailing: [
                        DesktopChip { label: "Saved"; dot: true }
                    ]
                    actions: DesktopButton { label: "Change city"; variant: AppButtonVariant.Secondary; glyph: "map-pin"; onPressed: root.pressedCount++ }
                    body: Component {
                        DesktopCard {
                            AppText { text: "The body of the page"; style: DesktopType.sans(14); color: root.pal.text2 }
                        }
                    }
                }
            }
        }

        Section {
            title: "Skies · living sky (reserve 0, reserve 340, onboarding), plain sky, swatches"
            Repeater {
                model: SkyScenes.names
                Row {
                    id: skyRow
                    required property string modelData
                    readonly property skyScene scene: SkyScenes.sceneFor(modelData)
                    spacing: 14
                    LivingSky {
                        width: 440; height: 200
                        scene: skyRow.scene
                        AppText {
                            x: 20; y: 16
                            text: skyRow.modelData
                            style: DesktopType.sans(15, 600)
                            color: SkyScenes.horizonIsLight(skyRow.scene) ? "#16201B" : "#FFFFFF"
                        }
                    }
                    LivingSky { width: 440; height: 200; scene: skyRow.scene; reservedWidth: 340 }
                    LivingSky { width: 360; height: 200; scene: skyRow.scene; orbAlignment: Qt.point(-0.5, 0.42) }
                    SkyLayer { width: 150; height: 200; scene: skyRow.scene }
                    Column {
                        spacing: 8
                        anchors.verticalCenter: parent.verticalCenter
                        SkySwatch { name: skyRow.modelData; size: 20 }
                        SkySwatch { name: skyRow.modelData; size: 12 }
                    }
                }
            }
        }
    }
}
