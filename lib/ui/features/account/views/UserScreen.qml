import QtQuick
import Miqvera

// The account page: who is signed in, then sign-out and deletion. With
// nobody signed in, the header alone.
Item {
    id: screen
    objectName: "userScreen"

    property UserScreenModel model: UserScreenModel { view: screen }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Column {
        id: identity
        objectName: "identity"
        width: header.width - 48
        spacing: 8

        DesktopAvatarBase {
            id: picture
            pictureUrl: screen.model.avatarUrl
            size: 88
        }
        Rectangle {
            objectName: "avatar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 92
            height: 92
            radius: 46
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(1, 1, 1, 0.85)
            Rectangle {
                anchors.centerIn: parent
                width: 84
                height: 84
                radius: 42
                color: Qt.rgba(1, 1, 1, 0.16)
                clip: true
                Image {
                    objectName: "avatarImage"
                    anchors.fill: parent
                    visible: picture.pictureSource.length > 0 && status === Image.Ready
                    source: picture.pictureSource
                    fillMode: Image.PreserveAspectCrop
                }
                AppIcon {
                    objectName: "avatarIcon"
                    anchors.centerIn: parent
                    visible: picture.pictureSource.length === 0
                    name: "person"
                    size: 44
                    color: "white"
                }
            }
        }
        Row {
            id: nameRow
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            AppText {
                objectName: "userName"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, identity.width - 40)
                elide: Text.ElideRight
                text: screen.model.nameLine
                style: AppTypography.base(700, 20)
                color: "white"
            }
            AppIcon {
                objectName: "editNameButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: screen.model.signedIn
                name: "edit"
                size: 18
                color: Qt.rgba(1, 1, 1, 0.8)
                TapHandler {
                    onTapped: screen.model.editName()
                }
            }
        }
        FoundingMemberBadge {
            objectName: "foundingBadge"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: screen.model.foundingMember
            compact: false
            fontSize: 10
        }
        AppText {
            objectName: "userEmail"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, identity.width)
            elide: Text.ElideRight
            text: screen.model.emailLine
            style: AppTypography.base(400, 13)
            color: Qt.rgba(1, 1, 1, 0.75)
        }
        Rectangle {
            objectName: "statusPill"
            anchors.horizontalCenter: parent.horizontalCenter
            width: statusRow.width + 24
            height: 28
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.14)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.2)
            Row {
                id: statusRow
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: screen.model.statusIcon
                    size: 16
                    color: "white"
                }
                AppText {
                    objectName: "statusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.model.statusText
                    style: AppTypography.base(600, 12)
                    color: "white"
                }
            }
        }
    }

    Flickable {
        id: body
        objectName: "userList"
        readonly property var insets: AppKit.centeredInsets(width, 0, 0, 0)

        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        contentHeight: content.height + PhoneSystem.safeBottom

        Column {
            id: content
            x: body.insets.left
            width: body.width - body.insets.left - body.insets.right

            AppHeaderBand {
                id: header
                width: parent.width
                title: "Profile"
                watermark: "حِسَاب"
                topInset: PhoneSystem.safeTop
                colors: ["#0A0F2E", "#232A63", "#6E4A86"]
                leading: AppHeaderBandBackButton {}
                footer: identity
            }

            Column {
                objectName: "dangerZone"
                x: 20
                width: parent.width - 40
                visible: screen.model.signedIn
                topPadding: 24
                spacing: 12

                SectionLabel {
                    label: "Danger Zone"
                    arabic: "تحذير"
                }
                AccountActionTile {
                    objectName: "signOutRow"
                    width: parent.width
                    icon: "logout"
                    title: "Sign Out"
                    subtitle: "Sign out from your account"
                    destructive: true
                    busy: screen.model.signingOut
                    onTapped: screen.model.signOut()
                }
                AccountActionTile {
                    objectName: "deleteRow"
                    width: parent.width
                    icon: "delete_forever"
                    title: "Delete Account"
                    subtitle: "Permanently delete your account and data"
                    destructive: true
                    busy: screen.model.deleting
                    onTapped: screen.model.deleteAccount()
                }
            }
            Item { width: 1; height: 20 }
        }
    }
}
