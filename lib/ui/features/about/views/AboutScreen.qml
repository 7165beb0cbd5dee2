import QtQuick
import Miqvera

// Who the product is for and who made it, whose content it uses, how to
// reach the makers and where the legal texts are.
Item {
    id: screen
    objectName: "aboutScreen"

    property AboutModel model: AboutModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    // The logo, the name and tagline, and the version pill.
    Item {
        id: brandRow
        width: header.width - 40
        height: Math.max(56, brandWords.implicitHeight)

        Rectangle {
            id: logoTile
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            height: 56
            radius: 16
            color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.18)
            Image {
                anchors.centerIn: parent
                width: 30
                height: 30
                sourceSize: Qt.size(60, 60)
                source: Glyphs.logoSource("#FFFFFF")
            }
        }
        Column {
            id: brandWords
            anchors.left: logoTile.right
            anchors.leftMargin: 14
            anchors.right: versionPill.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Miqvera"
                style: AppTypography.base(700, 20)
                color: "white"
            }
            AppText {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Your daily spiritual companion"
                style: AppTypography.base(400, 12.5)
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }
        Rectangle {
            id: versionPill
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: versionText.implicitWidth + 20
            height: versionText.implicitHeight + 10
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.15)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.2)
            AppText {
                id: versionText
                objectName: "versionPill"
                anchors.centerIn: parent
                text: screen.model.versionText
                style: AppTypography.base(600, 12)
                color: "white"
            }
        }
    }

    AppHeaderBand {
        id: header
        width: parent.width
        compact: true
        title: "About"
        titleSize: 21
        watermark: "نبذة"
        watermarkSize: 46
        topInset: PhoneSystem.safeTop
        // Fixed: the page keeps its night blue under every theme.
        colors: ["#10131C", "#1F2A44", "#3D4A6B"]
        leading: AppHeaderBandBackButton {}
        footerGap: 18
        footer: brandRow
    }

    Flickable {
        id: body
        objectName: "aboutList"
        readonly property var insets: AppKit.centeredInsets(width, 20, 24, 0)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(items.height + insets.top + insets.bottom + PhoneSystem.safeBottom, height + 1)

        Column {
            id: items
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right

            ShadowedCard {
                objectName: "storyCard"
                width: parent.width
                padding: 20
                Column {
                    width: parent.width
                    spacing: 14
                    Row {
                        spacing: 12
                        AboutIconBadge { icon: "history_edu" }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Our Story"
                            style: AppTypography.base(700, 16)
                            color: Theme.colors.textPrimary
                        }
                    }
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "Miqvera started as a personal need - two Muslims who wanted a prayer app that was both "
                            + "accurate and genuinely beautiful. No ads, no bloat, just the tools to help you worship "
                            + "consistently.\n\nWhat began as a weekend project became a full commitment to building "
                            + "something worthy of the Ummah."
                        style: AppTypography.base(400, 14, 1.65)
                        color: Theme.colors.textSecondary
                    }
                }
            }
            Item { width: 1; height: 16 }
            Row {
                id: pills
                width: parent.width
                spacing: 12
                readonly property real cardWidth: (width - spacing) / 2
                Repeater {
                    model: [
                        {icon: "visibility", title: "Our Vision", body: "The most trusted Islamic companion for every Muslim - accurate, beautiful, and distraction-free."},
                        {icon: "track_changes", title: "Our Mission", body: "Remove friction between faith and daily life with tools built on accuracy, authenticity, and care."}
                    ]
                    ShadowedCard {
                        required property var modelData
                        width: pills.cardWidth
                        padding: 16
                        Column {
                            width: parent.width
                            AboutIconBadge { icon: modelData.icon }
                            Item { width: 1; height: 12 }
                            AppText {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: modelData.title
                                style: AppTypography.base(700, 13)
                                color: Theme.colors.textPrimary
                            }
                            Item { width: 1; height: 8 }
                            AppText {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: modelData.body
                                style: AppTypography.base(400, 12, 1.6)
                                color: Theme.colors.textSecondary
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 28 }
            AboutSectionLabel { label: "Built by" }
            Item { width: 1; height: 12 }
            Row {
                id: makers
                width: parent.width
                spacing: 12
                Repeater {
                    model: screen.model.makers
                    AboutMakerCard {
                        required property var modelData
                        required property int index
                        objectName: "maker_" + index
                        width: (makers.width - makers.spacing) / 2
                        initials: modelData.initials
                        name: modelData.name
                        gradient: index === 0 ? ["#6C63FF", "#3B82F6"] : ["#10B981", "#059669"]
                        onProfileTapped: screen.model.launch("maker" + index)
                    }
                }
            }
            Item { width: 1; height: 8 }
            Item {
                width: parent.width
                height: codeButton.height
                Item {
                    id: codeButton
                    objectName: "makersCodeButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: codeRow.width + 24
                    height: codeRow.height + 16
                    Accessible.role: Accessible.Button
                    Accessible.name: screen.model.makersName
                    Row {
                        id: codeRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "code"
                            size: 15
                            color: Theme.colors.textSecondary
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: screen.model.makersName
                            style: AppTypography.base(600, 13)
                            color: Theme.colors.textSecondary
                        }
                    }
                    TapHandler {
                        onTapped: screen.model.launch("code")
                    }
                }
            }
            Item { width: 1; height: 20 }
            AboutSectionLabel { label: "Content credits" }
            Item { width: 1; height: 12 }
            ShadowedCard {
                objectName: "creditsCard"
                width: parent.width
                padding: 18
                Column {
                    width: parent.width
                    spacing: 14
                    AppText {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "Our adhkar and du'a library is compiled and adapted with gratitude from the work of the "
                            + screen.model.creditsName + " team."
                        style: AppTypography.base(400, 13, 1.6)
                        color: Theme.colors.textSecondary
                    }
                    // The row keeps its own side margins; the card's are taken back.
                    AboutLinkRow {
                        objectName: "creditsRow"
                        x: -18
                        width: parent.width + 36
                        icon: "menu_book"
                        label: screen.model.creditsName
                        value: screen.model.creditsDomain
                        onTapped: screen.model.launch("credits")
                    }
                }
            }
            Item { width: 1; height: 20 }
            AboutSectionLabel { label: "Get in touch" }
            Item { width: 1; height: 12 }
            ShadowedCard {
                width: parent.width
                Column {
                    width: parent.width
                    AboutLinkRow {
                        objectName: "emailRow"
                        width: parent.width
                        icon: "mail"
                        label: "Email"
                        value: screen.model.supportEmail
                        onTapped: screen.model.launch("email")
                    }
                    AboutDivider { width: parent.width }
                    AboutLinkRow {
                        objectName: "websiteRow"
                        width: parent.width
                        icon: "language"
                        label: "Website"
                        value: screen.model.websiteDomain
                        onTapped: screen.model.launch("website")
                    }
                }
            }
            Item { width: 1; height: 16 }
            AboutSectionLabel { label: "Legal" }
            Item { width: 1; height: 12 }
            ShadowedCard {
                objectName: "legalCard"
                width: parent.width
                Column {
                    width: parent.width
                    AboutLinkRow {
                        objectName: "privacyRow"
                        width: parent.width
                        icon: "shield"
                        label: "Privacy Policy"
                        opensPage: true
                        onTapped: screen.model.openPrivacyPolicy()
                    }
                    AboutDivider { width: parent.width }
                    AboutLinkRow {
                        objectName: "termsRow"
                        width: parent.width
                        icon: "gavel"
                        label: "Terms of Service"
                        opensPage: true
                        onTapped: screen.model.openTerms()
                    }
                    AboutDivider { width: parent.width }
                    AboutLinkRow {
                        objectName: "noticesRow"
                        width: parent.width
                        icon: "description"
                        label: "Third-party notices"
                        opensPage: true
                        onTapped: screen.model.openNotices()
                    }
                }
            }
            Item { width: 1; height: 40 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 0
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Made with "
                    style: AppTypography.base(400, 13)
                    color: Theme.colors.textSecondary
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "favorite"
                    size: 15
                    color: Theme.colors.error
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: " for the Ummah"
                    style: AppTypography.base(400, 13)
                    color: Theme.colors.textSecondary
                }
            }
            Item { width: 1; height: 6 }
            AppText {
                objectName: "rightsLine"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.model.rightsLine
                style: AppTypography.base(400, 11)
                color: Theme.colors.textSecondary
            }
            Item { width: 1; height: 6 }
            AppText {
                objectName: "iconCredit"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Some icons by " + screen.model.iconVendorName + " and contributors - "
                    + screen.model.iconVendorDomain
                style: AppTypography.base(400, 11)
                font.underline: true
                color: AppColors.withOpacity(Theme.colors.textSecondary, 0.6)
                Accessible.role: Accessible.Link
                TapHandler {
                    onTapped: screen.model.launch("icons")
                }
            }
            Item { width: 1; height: 6 }
            // The city list's source, as its licence asks.
            AppText {
                objectName: "cityDataCredit"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Places, regions and populations from GeoNames (geonames.org), CC BY 4.0"
                style: AppTypography.base(400, 11)
                color: AppColors.withOpacity(Theme.colors.textSecondary, 0.6)
            }
            Item { width: 1; height: 36 }
        }
    }
}
