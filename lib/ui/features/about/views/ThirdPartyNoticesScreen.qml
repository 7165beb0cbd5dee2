import QtQuick
import Miqvera

// The notices of what ships from others (fonts, icons, data, libraries):
// each part a row with its licence; a tap opens its full text. A page of the
// phone's stack, or the desktop's dialog (inDialog), which closes it.
Item {
    id: page
    objectName: "thirdPartyNoticesScreen"

    property bool inDialog: false

    // Closes the desktop's dialog (AppDialog).
    signal closeDialog(var result)

    ThirdPartyNoticesModel {
        id: notices
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBand {
        id: header
        width: parent.width
        compact: true
        title: "Third-party notices"
        titleSize: 21
        topInset: page.inDialog ? 0 : PhoneSystem.safeTop
        // Fixed, as on the About page.
        colors: ["#10131C", "#1F2A44", "#3D4A6B"]
        leading: page.inDialog ? null : backButton
        actions: page.inDialog ? [closeButton] : []
    }
    AppHeaderBandBackButton {
        id: backButton
        visible: !page.inDialog
    }
    Item {
        id: closeButton
        objectName: "closeNoticesButton"
        visible: page.inDialog
        implicitWidth: 40
        implicitHeight: 40
        Accessible.role: Accessible.Button
        Accessible.name: "Close"
        AppIcon {
            anchors.centerIn: parent
            name: "close"
            size: 20
            color: "white"
        }
        TapHandler {
            onTapped: page.closeDialog(true)
        }
    }

    // The parts, a few dozen short rows: laid out at once.
    Flickable {
        id: list
        objectName: "noticesList"
        readonly property var insets: AppKit.centeredInsets(width, 24, 24, 24)

        visible: notices.opened < 0
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: column.height + insets.top + insets.bottom + (page.inDialog ? 0 : PhoneSystem.safeBottom)

        Column {
            id: column
            x: list.insets.left
            y: list.insets.top
            width: list.width - list.insets.left - list.insets.right
            spacing: 8

            AppText {
                objectName: "noticesIntroduction"
                width: parent.width
                bottomPadding: 8
                wrapMode: Text.Wrap
                text: notices.unreadable
                    ? "The notices cannot be read. Reinstall Miqvera to restore them."
                    : notices.introduction
                style: AppTypography.base(400, 13, 1.5)
                color: Theme.colors.textSecondary
            }

            Repeater {
                model: notices
                delegate: ShadowedCard {
                    id: card
                    required property int index
                    required property string title
                    required property string licence

                    objectName: "notice_" + index
                    width: column.width
                    height: row.height

                    Item {
                        id: row
                        objectName: "noticeRow"
                        width: parent.width
                        height: titleText.implicitHeight + licenceText.implicitHeight + 4 + 24
                        Accessible.role: Accessible.Button
                        Accessible.name: card.title + ", " + card.licence
                        AppText {
                            id: titleText
                            x: 18
                            y: 12
                            width: parent.width - 60
                            wrapMode: Text.Wrap
                            text: card.title
                            style: AppTypography.base(500, 14)
                            color: Theme.colors.textPrimary
                        }
                        AppText {
                            id: licenceText
                            x: 18
                            anchors.top: titleText.bottom
                            anchors.topMargin: 4
                            width: parent.width - 60
                            wrapMode: Text.Wrap
                            text: card.licence
                            style: AppTypography.base(400, 12)
                            color: Theme.colors.textSecondary
                        }
                        AppIcon {
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron_right"
                            size: 20
                            color: Theme.colors.textSecondary
                        }
                        TapHandler {
                            onTapped: notices.open(card.index)
                        }
                    }
                }
            }
        }
    }

    // One part's text, a block of paragraphs per row.
    ListView {
        id: partText
        objectName: "noticeText"
        readonly property var insets: AppKit.centeredInsets(width, 24, 24, 24)

        visible: notices.opened >= 0
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: notices.openedText
        topMargin: insets.top
        bottomMargin: insets.bottom + (page.inDialog ? 0 : PhoneSystem.safeBottom)

        header: Column {
            x: partText.insets.left
            width: partText.width - partText.insets.left - partText.insets.right
            bottomPadding: 12
            spacing: 4
            Item {
                objectName: "allNoticesButton"
                width: allNotices.implicitWidth + 28
                height: 36
                Accessible.role: Accessible.Button
                Accessible.name: "All notices"
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_back"
                    size: 18
                    color: Theme.colors.primary
                }
                AppText {
                    id: allNotices
                    x: 26
                    anchors.verticalCenter: parent.verticalCenter
                    text: "All notices"
                    style: AppTypography.base(500, 14)
                    color: Theme.colors.primary
                }
                TapHandler {
                    onTapped: notices.close()
                }
            }
            AppText {
                objectName: "openedTitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: notices.openedTitle
                style: AppTypography.base(700, 17)
                color: Theme.colors.textPrimary
            }
            AppText {
                width: parent.width
                wrapMode: Text.Wrap
                text: notices.openedLicence
                style: AppTypography.base(400, 13)
                color: Theme.colors.textSecondary
            }
        }

        delegate: AppText {
            required property string modelData
            x: partText.insets.left
            width: partText.width - partText.insets.left - partText.insets.right
            bottomPadding: 12
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: modelData
            style: AppTypography.base(400, 12, 1.4)
            color: Theme.colors.textSecondary
        }
    }
}
