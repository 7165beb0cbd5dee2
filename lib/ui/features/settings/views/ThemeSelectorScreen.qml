import QtQuick
import Miqvera

// The theme selector: a tap previews a theme across the app at once; "Apply"
// keeps it, the close button and "Cancel" go back to the theme applied
// before, and so does leaving any other way.
Item {
    id: screen
    objectName: "themeSelectorScreen"

    property ThemeSelectorModel model: ThemeSelectorModel {}
    // The band wears the theme itself, so its words take the theme's
    // on-primary ink, and the gradient runs away from that ink: darker under
    // white, lighter under the night palettes' dark ink.
    readonly property color ink: Theme.colors.onPrimary
    readonly property bool whiteInk: Qt.colorEqual(ink, "white")

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Item {
        id: closeButton
        objectName: "themeCloseButton"
        implicitWidth: 40
        implicitHeight: 40
        Accessible.role: Accessible.Button
        Accessible.name: "Close"
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "white"
            opacity: closeTap.pressed ? 0.14 : 0
        }
        AppIcon {
            anchors.centerIn: parent
            name: "close"
            size: 22
            color: screen.ink
        }
        TapHandler {
            id: closeTap
            onTapped: screen.model.cancel()
        }
    }
    Item {
        id: applyPill
        objectName: "applyPill"
        // Only in the header's row while there is something to apply.
        visible: screen.model.hasChanges
        width: applyText.implicitWidth + 28
        height: 34
        Accessible.role: Accessible.Button
        Accessible.name: "Apply"
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, applyTap.pressed ? 0.32 : 0.22)
        }
        AppText {
            id: applyText
            anchors.centerIn: parent
            text: "Apply"
            style: AppTypography.base(600, 14)
            color: screen.ink
        }
        TapHandler {
            id: applyTap
            onTapped: screen.model.apply()
        }
    }
    // The theme in force on this screen: the preview, else the applied one.
    Row {
        id: currentRow
        width: header.width - 40
        height: Math.max(48, currentTexts.implicitHeight)
        spacing: 12
        Rectangle {
            width: 44
            height: 44
            radius: 12
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.rgba(1, 1, 1, 0.16)
            AppIcon {
                anchors.centerIn: parent
                name: "palette"
                size: 24
                color: screen.ink
            }
        }
        Column {
            id: currentTexts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 56 - (previewChip.visible ? previewChip.width + 12 : 0)
            spacing: 2
            AppText {
                objectName: "selectorThemeName"
                width: parent.width
                elide: Text.ElideRight
                text: screen.model.headerName
                style: AppTypography.base(700, 18)
                color: screen.ink
            }
            AppText {
                width: parent.width
                elide: Text.ElideRight
                text: screen.model.headerDescription
                style: AppTypography.base(400, 12)
                color: screen.whiteInk ? Qt.rgba(1, 1, 1, 0.8) : screen.ink
            }
        }
        Rectangle {
            id: previewChip
            objectName: "previewChip"
            anchors.verticalCenter: parent.verticalCenter
            visible: screen.model.previewing
            width: previewText.implicitWidth + 20
            height: 26
            radius: 13
            color: Qt.rgba(1, 1, 1, 0.2)
            AppText {
                id: previewText
                anchors.centerIn: parent
                text: "Preview"
                style: AppTypography.base(600, 12)
                color: screen.ink
            }
        }
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "App Themes"
        topInset: PhoneSystem.safeTop
        colors: [Theme.colors.primary, screen.whiteInk ? Theme.colors.primaryDark : Theme.colors.primaryLight]
        leading: closeButton
        actions: screen.model.hasChanges ? [applyPill] : []
        footer: currentRow
    }

    Flickable {
        id: body
        readonly property var insets: AppKit.centeredInsets(width, 16, 16, 20)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.visible ? bottomBar.top : parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: listColumn.height + insets.top + insets.bottom
                       + (bottomBar.visible ? 0 : PhoneSystem.safeBottom)

        Column {
            id: listColumn
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 12

            SectionLabel {
                visible: signatureStrip.count > 0
                label: "Signature"
                arabic: "هُوِيَّة"
            }
            ListView {
                id: signatureStrip
                objectName: "signatureStrip"
                visible: count > 0
                width: parent.width
                // As tall as its tallest card; the cards grow with the text size.
                property real tallest: 1
                function measure() {
                    let most = 1
                    for (let i = 0; i < count; ++i) {
                        const card = itemAtIndex(i)
                        if (card)
                            most = Math.max(most, card.implicitHeight)
                    }
                    tallest = most
                }
                height: tallest
                orientation: ListView.Horizontal
                spacing: 12
                clip: true
                model: screen.model.signatureThemes
                delegate: ThemeCard {
                    width: 168
                    sampleHeight: 139
                    height: signatureStrip.tallest
                    onImplicitHeightChanged: signatureStrip.measure()
                    Component.onCompleted: signatureStrip.measure()
                    onTapped: screen.model.select(themeId)
                }
            }

            SectionLabel {
                label: "All Themes"
                arabic: "أَلْوَان"
            }
            Grid {
                id: grid
                objectName: "themeGrid"
                width: parent.width
                columns: 2
                columnSpacing: 12
                rowSpacing: 12
                readonly property real cellWidth: (width - columnSpacing) / 2
                Repeater {
                    id: gridCards
                    model: screen.model.otherThemes
                    ThemeCard {
                        required property int index
                        width: grid.cellWidth
                        sampleHeight: grid.cellWidth * 0.7
                        // As tall as its neighbour in the row, so the rows stay even.
                        height: {
                            const partner = gridCards.itemAt(index % 2 === 0 ? index + 1 : index - 1)
                            return Math.max(implicitHeight, partner ? partner.implicitHeight : 0)
                        }
                        onTapped: screen.model.select(themeId)
                    }
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        objectName: "themeBottomBar"
        visible: screen.model.hasChanges
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 76 + PhoneSystem.safeBottom
        color: Theme.colors.backgroundCard
        Rectangle {
            width: parent.width
            height: 1
            color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2)
        }
        Row {
            x: 16
            y: 14
            width: parent.width - 32
            spacing: 12
            OutlinedButton {
                objectName: "cancelThemeButton"
                width: (parent.width - 12) / 3
                label: "Cancel"
                onPressed: screen.model.cancel()
            }
            Item {
                objectName: "applyThemeButton"
                width: (parent.width - 12) * 2 / 3
                height: 48
                Accessible.role: Accessible.Button
                Accessible.name: "Apply Theme"
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: Theme.colors.primary
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: "white"
                        opacity: applyThemeTap.pressed ? 0.14 : 0
                    }
                }
                AppText {
                    anchors.centerIn: parent
                    text: "Apply Theme"
                    style: AppTypography.base(600, 15)
                    color: Theme.colors.onPrimary
                }
                TapHandler {
                    id: applyThemeTap
                    onTapped: screen.model.apply()
                }
            }
        }
    }
}
