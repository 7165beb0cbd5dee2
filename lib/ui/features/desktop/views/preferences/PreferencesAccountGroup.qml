import QtQuick
import Miqvera

// Who is signed in, with sign-in through the browser or sign-out.
PreferencesGroup {
    id: root

    property PreferencesModel page
    property PreferencesAccountGroupModel groupModel: PreferencesAccountGroupModel { page: root.page }
    readonly property var card: groupModel.card
    readonly property bool controlsEnabled: root.page ? root.page.serviceControlsEnabled : false

    title: "Account"
    padded: true

    Row {
        width: parent.width
        spacing: 14

        Rectangle {
            visible: !root.card.hasProfile
            width: 44
            height: 44
            radius: 12
            color: Theme.desktopPalette.fill
            GlyphIcon {
                anchors.centerIn: parent
                glyph: "user-circle"
                size: 24
                color: Theme.desktopPalette.text2
            }
        }
        DesktopAvatar {
            visible: root.card.hasProfile
            displayName: root.card.title
            pictureUrl: root.card.avatarUrl
            size: 44
        }
        Column {
            width: parent.width - 44 - 14
            spacing: 3
            anchors.verticalCenter: parent.verticalCenter
            DesktopElidedText {
                objectName: "accountTitle"
                width: parent.width
                elide: Text.ElideRight
                text: root.card.title
                style: DesktopType.sans(15, 600)
                color: Theme.desktopPalette.text
            }
            DesktopElidedText {
                objectName: "accountSubtitle"
                width: parent.width
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                text: root.card.subtitle
                style: DesktopType.sans(12.5)
                color: Theme.desktopPalette.text2
            }
        }
    }
    Flow {
        width: parent.width
        spacing: 8
        visible: root.card.actions.length > 0

        DesktopButton {
            objectName: "googleButton"
            visible: root.card.actions.indexOf("google") >= 0
            label: "Continue with Google"
            icon: Component { GoogleMark { size: 16 } }
            variant: AppButtonVariant.Secondary
            size: AppButtonSize.Small
            enabled: root.controlsEnabled
            onPressed: root.page.signInWithGoogle()
        }
        DesktopButton {
            objectName: "appleButton"
            visible: root.card.actions.indexOf("apple") >= 0
            label: "Continue with Apple"
            glyph: "apple-logo"
            variant: AppButtonVariant.Secondary
            size: AppButtonSize.Small
            enabled: root.controlsEnabled
            onPressed: root.page.signInWithApple()
        }
        DesktopButton {
            objectName: "signOutButton"
            visible: root.card.actions.indexOf("signOut") >= 0
            label: "Sign out"
            variant: AppButtonVariant.Text
            size: AppButtonSize.Small
            enabled: root.controlsEnabled
            onPressed: root.page.signOut()
        }
    }
}
