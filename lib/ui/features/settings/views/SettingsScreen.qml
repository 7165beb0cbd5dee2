import QtQuick
import Miqvera

// The settings hub: the account row in the night header, a row per settings
// area that opens the screen owning it, and the permission card. The model
// decides what each row shows and where each tap leads.
Item {
    id: screen
    objectName: "settingsScreen"

    property SettingsModel model: SettingsModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    // The account: the picture (an https address only), the name with the
    // founding mark, the e-mail or the invitation to sign in.
    Item {
        id: profileRow
        objectName: "profileRow"
        width: header.width - 40
        height: Math.max(72, profileLines.height + 24)
        Accessible.role: Accessible.Button
        Accessible.name: screen.model.nameLine

        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(1, 1, 1, profileTap.pressed ? 0.18 : 0.12)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.16)
        }
        DesktopAvatarBase {
            id: picture
            objectName: "profilePicture"
            pictureUrl: screen.model.avatarUrl
            size: 44
        }
        Rectangle {
            id: avatar
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: Qt.rgba(1, 1, 1, 0.2)
            clip: true
            Image {
                objectName: "profileImage"
                anchors.fill: parent
                visible: picture.pictureSource.length > 0 && status === Image.Ready
                source: picture.pictureSource
                fillMode: Image.PreserveAspectCrop
            }
            AppIcon {
                objectName: "profileIcon"
                anchors.centerIn: parent
                visible: picture.pictureSource.length === 0
                name: screen.model.avatarIcon
                size: 24
                color: "white"
            }
        }
        Column {
            id: profileLines
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                id: nameRow
                width: parent.width
                spacing: 6
                AppText {
                    id: nameText
                    objectName: "profileName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, nameRow.width - (badge.visible ? badge.width + 6 : 0))
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: screen.model.nameLine
                    style: AppTypography.base(600, 16)
                    color: "white"
                }
                FoundingMemberBadge {
                    id: badge
                    objectName: "foundingBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: screen.model.foundingMember
                    compact: true
                    fontSize: 9
                }
            }
            AppText {
                objectName: "profileSecondLine"
                width: parent.width
                // A sentence (no accounts in this build) takes a second line on a small phone.
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: screen.model.secondLine
                style: AppTypography.base(400, 12)
                color: Qt.rgba(1, 1, 1, 0.72)
            }
        }
        AppIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 22
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        TapHandler {
            id: profileTap
            // A tap on the founding mark opens the mark, not the account.
            onTapped: (eventPoint) => {
                const onBadge = badge.mapFromItem(profileRow, eventPoint.position)
                if (!badge.visible || !badge.contains(onBadge))
                    screen.model.openProfile()
            }
        }
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Settings"
        watermark: "ضَبْط"
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: AppHeaderBandBackButton {}
        footer: profileRow
    }

    Flickable {
        id: body
        objectName: "settingsList"
        readonly property var insets: AppKit.centeredInsets(width, 20, 20, 30)
        // The list ends far enough above the back-to-top button that the
        // last control ("Continue") scrolls clear of it.
        readonly property real endRoom: Math.max(insets.bottom + PhoneSystem.safeBottom, backToTop.height + backToTop.anchors.bottomMargin + 12)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: listColumn.height + insets.top + endRoom
        onContentYChanged: screen.model.setScrollOffset(contentY)

        Column {
            id: listColumn
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 12

            Repeater {
                model: screen.model.sections
                Column {
                    id: section
                    required property var modelData
                    width: listColumn.width
                    spacing: 10
                    SectionLabel {
                        label: section.modelData.title
                        arabic: section.modelData.arabic
                    }
                    Repeater {
                        model: section.modelData.rows
                        SettingTile {
                            required property var modelData
                            width: listColumn.width
                            objectName: modelData.key + "Row"
                            icon: modelData.icon
                            title: modelData.title
                            subtitle: modelData.subtitle
                            onTapped: screen.model.openRow(modelData.key)
                        }
                    }
                    Item { width: 1; height: 4 }
                }
            }

            SectionLabel {
                label: "Permissions"
                arabic: "أذونات"
            }
            PermissionCard {
                objectName: "permissionCard"
                width: listColumn.width
                permissions: screen.model.permissions
                onRequested: (key) => screen.model.requestPermission(key)
                onRequestAll: screen.model.requestAllMissingPermissions()
            }
        }

        NumberAnimation {
            id: scrollToTop
            target: body
            property: "contentY"
            to: body.originY
            duration: 500
            easing.type: Easing.InOutQuad
        }
    }

    Item {
        id: backToTop
        objectName: "backToTopButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 20
        anchors.bottomMargin: 24 + PhoneSystem.safeBottom
        width: 48
        height: 48
        opacity: screen.model.backToTopVisible ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Accessible.role: Accessible.Button
        Accessible.name: "Back to top"

        SoftShadow {
            anchors.fill: parent
            radius: 24
            color: Qt.rgba(0, 0, 0, 0.18)
            offsetY: 3
            blur: 8
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: Theme.colors.primary
        }
        AppIcon {
            anchors.centerIn: parent
            name: "arrow_upward"
            size: 24
            color: Theme.colors.onPrimary
        }
        TapHandler {
            enabled: screen.model.backToTopVisible
            onTapped: scrollToTop.restart()
        }
    }
}
