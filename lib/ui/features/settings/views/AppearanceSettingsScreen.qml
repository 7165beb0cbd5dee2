import QtQuick
import QtQuick.Controls.Basic
import Miqvera

// Appearance: the colour theme (chosen on the theme selector), the display
// mode, the text size and how much of the sky Home shows. The model holds
// the rules; every choice takes effect at once.
Item {
    id: screen
    objectName: "appearanceScreen"

    property AppearanceModel model: AppearanceModel {}

    // A card with a settings icon box, a title and a subtitle above its own
    // content.
    component ChoiceCard: AppCard {
        id: card
        property string icon
        property string title
        property string subtitle
        property Item trailing
        default property alias body: extra.data


        Column {
            width: parent.width
            spacing: 14
            Row {
                width: parent.width
                spacing: 12
                SettingIconBox {
                    objectName: card.objectName + "Icon"
                    icon: card.icon
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 52 - (card.trailing ? card.trailing.width + 12 : 0)
                    spacing: 2
                    AppText {
                        width: parent.width
                        elide: Text.ElideRight
                        text: card.title
                        style: AppTypography.titleMedium
                        color: Theme.colors.textPrimary
                    }
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: card.subtitle
                        style: AppTypography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                }
                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: card.trailing ? card.trailing.width : 0
                    height: card.trailing ? card.trailing.height : 0
                    children: card.trailing ? [card.trailing] : []
                }
            }
            Column {
                id: extra
                width: parent.width
                spacing: 12
            }
        }
    }

    // The minus or plus beside the slider.
    component StepButton: Item {
        id: step
        property string icon
        property bool active
        signal pressed()

        width: 36
        height: 36
        Accessible.role: Accessible.Button

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: AppColors.withOpacity(step.active ? Theme.colors.primary : Theme.colors.textTertiary,
                                         stepTap.pressed ? 0.2 : 0.1)
        }
        AppIcon {
            anchors.centerIn: parent
            name: step.icon
            size: 20
            color: step.active ? Theme.colors.primary : Theme.colors.textTertiary
        }
        TapHandler {
            id: stepTap
            enabled: step.active
            onTapped: step.pressed()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Appearance"
        subtitle: "Make it feel like home"
        watermark: "جَمَال"
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: AppHeaderBandBackButton {}
    }

    Flickable {
        id: body
        objectName: "appearanceList"
        readonly property var insets: AppKit.centeredInsets(width)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: listColumn.height + insets.top + insets.bottom + PhoneSystem.safeBottom

        Column {
            id: listColumn
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 12

            SectionLabel { label: "Colour Theme"; arabic: "جَمَال" }

            // Laid out as a settings row, with the palette's own gradient in
            // a larger box and the theme's name as an accent line.
            AppCard {
                id: themeTile
                objectName: "themeTile"
                width: parent.width
                Accessible.role: Accessible.Button
                Accessible.name: "App Themes"

                Row {
                    width: parent.width
                    spacing: 12
                    Rectangle {
                        width: 48
                        height: 48
                        radius: 12
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop {
                                position: 0
                                color: screen.model.themeGradient.length > 0 ? screen.model.themeGradient[0]
                                                                              : Theme.colors.primary
                            }
                            GradientStop {
                                position: 1
                                color: screen.model.themeGradient.length > 0
                                       ? screen.model.themeGradient[screen.model.themeGradient.length - 1]
                                       : Theme.colors.primary
                            }
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            name: "palette"
                            size: 24
                            color: "white"
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 48 - 22 - 24
                        spacing: 2
                        AppText {
                            width: parent.width
                            elide: Text.ElideRight
                            text: "App Themes"
                            style: AppTypography.titleMedium
                            color: Theme.colors.textPrimary
                        }
                        AppText {
                            objectName: "themeName"
                            width: parent.width
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: screen.model.themeName
                            style: AppTypography.base(500, 13)
                            color: Theme.colors.primary
                        }
                    }
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 22
                        color: Theme.colors.textTertiary
                    }
                }
                TapHandler {
                    onTapped: screen.model.openThemeSelector()
                }
            }

            SectionLabel { label: "Display Mode"; arabic: "إِضَاءَة" }

            ChoiceCard {
                width: listColumn.width
                objectName: "displayModeCard"
                icon: screen.model.modeIcon
                title: "Theme"
                subtitle: "Choose your preferred theme"

                ComboBox {
                    id: modeBox
                    objectName: "displayModeBox"
                    width: parent.width
                    height: 48
                    model: screen.model.displayModes
                    textRole: "label"
                    valueRole: "mode"
                    // The entries are in the order of the modes' values.
                    currentIndex: screen.model.themeMode
                    onActivated: (index) => screen.model.setThemeMode(index)

                    background: Rectangle {
                        radius: 12
                        color: Theme.colors.background
                        border.width: 1
                        border.color: AppColors.withOpacity(Theme.colors.textTertiary, 0.3)
                    }
                    contentItem: Row {
                        leftPadding: 14
                        spacing: 10
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modeBox.currentIndex >= 0 ? screen.model.displayModes[modeBox.currentIndex].icon : ""
                            size: 20
                            color: Theme.colors.primary
                        }
                        AppText {
                            objectName: "displayModeLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: modeBox.displayText
                            style: AppTypography.bodyMedium
                            color: Theme.colors.textPrimary
                        }
                    }
                    indicator: AppIcon {
                        x: modeBox.width - width - 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "expand_more"
                        size: 22
                        color: Theme.colors.textSecondary
                    }
                    delegate: ItemDelegate {
                        id: modeEntry
                        required property var modelData
                        required property int index
                        width: modeBox.width
                        height: 44
                        background: Rectangle {
                            color: modeEntry.highlighted ? AppColors.withOpacity(Theme.colors.primary, 0.1)
                                                         : Theme.colors.backgroundCard
                        }
                        highlighted: modeBox.highlightedIndex === index
                        contentItem: Row {
                            spacing: 10
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: modeEntry.modelData.icon
                                size: 20
                                color: Theme.colors.primary
                            }
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modeEntry.modelData.label
                                style: AppTypography.bodyMedium
                                color: Theme.colors.textPrimary
                            }
                        }
                    }
                    popup.background: Rectangle {
                        radius: 12
                        color: Theme.colors.backgroundCard
                        border.width: 1
                        border.color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2)
                    }
                }
            }

            SectionLabel { label: "Text Size"; arabic: "حَجْم" }

            ChoiceCard {
                width: listColumn.width
                objectName: "fontCard"
                icon: "text_fields"
                title: "Font Size"
                subtitle: "Adjust app text size"
                trailing: Rectangle {
                    width: chipText.implicitWidth + 20
                    height: 28
                    radius: 14
                    color: AppColors.withOpacity(Theme.colors.primary, 0.1)
                    AppText {
                        id: chipText
                        objectName: "fontScaleChip"
                        anchors.centerIn: parent
                        text: screen.model.fontScalePercentage
                        style: AppTypography.base(600, 13)
                        color: Theme.colors.primary
                    }
                }

                Item {
                    width: parent.width
                    height: 40
                    StepButton {
                        id: minus
                        objectName: "fontMinus"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "remove"
                        active: screen.model.canDecrease
                        onPressed: screen.model.decreaseFontScale()
                    }
                    Slider {
                        id: slider
                        objectName: "fontSlider"
                        anchors.left: minus.right
                        anchors.right: plus.left
                        anchors.margins: 8
                        anchors.verticalCenter: parent.verticalCenter
                        from: 0.8
                        to: 1.0
                        stepSize: 0.05
                        snapMode: Slider.SnapAlways
                        value: screen.model.fontScale
                        onMoved: screen.model.setSliderValue(value)
                        background: Item {
                            x: slider.leftPadding
                            y: slider.topPadding + slider.availableHeight / 2 - 2
                            width: slider.availableWidth
                            height: 4
                            Rectangle {
                                anchors.fill: parent
                                radius: 2
                                color: AppColors.withOpacity(Theme.colors.primary, 0.2)
                            }
                            Rectangle {
                                width: slider.visualPosition * parent.width
                                height: parent.height
                                radius: 2
                                color: Theme.colors.primary
                            }
                        }
                        handle: Rectangle {
                            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                            y: slider.topPadding + slider.availableHeight / 2 - height / 2
                            width: 20
                            height: 20
                            radius: 10
                            color: Theme.colors.primary
                        }
                    }
                    StepButton {
                        id: plus
                        objectName: "fontPlus"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "add"
                        active: screen.model.canIncrease
                        onPressed: screen.model.increaseFontScale()
                    }
                }
                Rectangle {
                    width: parent.width
                    height: preview.implicitHeight + 28
                    radius: 12
                    color: Theme.colors.background
                    // Grows with the text size like every text of the app.
                    Text {
                        id: preview
                        objectName: "fontPreview"
                        anchors.centerIn: parent
                        text: "لَا إِلَٰهَ إِلَّا ٱللَّٰهُ"
                        textFormat: Text.PlainText
                        font.family: AppFonts.amiri
                        font.pixelSize: 14 * KitTextScale.scale
                        color: Theme.colors.textSecondary
                    }
                }
            }

            SectionLabel { label: "Home"; arabic: "بَيْت" }

            ChoiceCard {
                width: listColumn.width
                objectName: "presentationCard"
                icon: "home"
                title: "Home Presentation"
                subtitle: "How much the day-sky shows on Home"

                Item {
                    id: segments
                    width: parent.width
                    height: 44
                    readonly property var options: [
                        { value: "calm", label: "Calm", icon: "eco" },
                        { value: "immersive", label: "Immersive", icon: "panorama" }
                    ]
                    readonly property int chosen: screen.model.presentation === "calm" ? 0 : 1

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Theme.colors.background
                    }
                    Rectangle {
                        x: 3 + segments.chosen * (segments.width - 6) / 2
                        y: 3
                        width: (segments.width - 6) / 2
                        height: segments.height - 6
                        radius: 10
                        color: Theme.colors.primary
                        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                    }
                    Row {
                        anchors.fill: parent
                        anchors.margins: 3
                        Repeater {
                            model: segments.options
                            Item {
                                id: segment
                                required property var modelData
                                required property int index
                                readonly property bool on: segments.chosen === index
                                objectName: modelData.value + "Segment"
                                width: (segments.width - 6) / 2
                                height: segments.height - 6
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData.label
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 6
                                    AppIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: segment.modelData.icon
                                        size: 18
                                        color: segment.on ? Theme.colors.onPrimary : Theme.colors.textSecondary
                                    }
                                    AppText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: segment.modelData.label
                                        style: AppTypography.base(600, 14)
                                        color: segment.on ? Theme.colors.onPrimary : Theme.colors.textSecondary
                                    }
                                }
                                TapHandler {
                                    onTapped: screen.model.choosePresentation(segment.modelData.value)
                                }
                            }
                        }
                    }
                }
                AppText {
                    width: parent.width
                    text: "Takes effect on Home immediately."
                    style: AppTypography.bodySmall
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
}
