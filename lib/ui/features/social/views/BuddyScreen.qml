import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// The user's Spiritual Buddies: the sign-in notice, the loading view, a
// first load that failed, the empty state or the cards.
AppScreen {
    id: screen
    objectName: "buddyScreen"

    property BuddyViewModel model: BuddyViewModel {}

    Component.onCompleted: model.reload()

    topInset: PhoneSystem.safeTop
    title: "Spiritual Buddy"
    actions: [
        Item {
            objectName: "enterCodeAction"
            width: 40
            height: 40
            Controls.ToolTip.visible: codeHover.hovered
            Controls.ToolTip.text: "Enter an invite code"
            Controls.ToolTip.delay: 500
            AppIcon {
                anchors.centerIn: parent
                name: "qr_code"
                color: Theme.colors.textPrimary
            }
            HoverHandler { id: codeHover }
            TapHandler { onTapped: screen.model.openAccept() }
        }
    ]

    Item {
        id: body
        anchors.fill: parent

        AppEmptyState {
            objectName: "buddySignedOut"
            visible: !screen.model.signedIn
            anchors.centerIn: parent
            width: parent.width - 48
            icon: "lock"
            title: "Sign in required"
            message: "Sign in to link a Spiritual Buddy."
            action: AppButton {
                objectName: "buddySignIn"
                label: "Sign in"
                variant: AppButtonVariant.Primary
                onPressed: screen.model.signIn()
            }
        }

        AppLoadingView {
            objectName: "buddyLoading"
            visible: screen.model.signedIn && screen.model.isLoading
            anchors.centerIn: parent
        }

        OfflineAnimation {
            objectName: "buddyFailed"
            visible: screen.model.signedIn && !screen.model.isLoading && screen.model.loadFailed
            anchors.fill: parent
            anchors.margins: 24
            size: 120
            title: "Could not load your buddies"
            message: "Check your connection and try again."
            primaryColor: Theme.colors.primary
            accentColor: Theme.colors.textSecondary
            onRetry: screen.model.reload()
        }

        AppEmptyState {
            objectName: "buddyEmpty"
            visible: screen.model.signedIn && !screen.model.isLoading && !screen.model.loadFailed
                     && screen.model.cards.length === 0
            anchors.centerIn: parent
            width: parent.width - 48
            icon: "handshake"
            title: "No buddy yet"
            message: "Link with someone you trust to share gentle prayer nudges with each other."
            action: AppButton {
                objectName: "inviteBuddy"
                label: "Invite a Buddy"
                variant: AppButtonVariant.Primary
                onPressed: screen.model.openInvite()
            }
        }

        Flickable {
            id: list
            objectName: "buddyList"
            visible: screen.model.signedIn && !screen.model.isLoading && screen.model.cards.length > 0
            anchors.fill: parent
            clip: true
            flickableDirection: Flickable.VerticalFlick
            contentHeight: cards.height + 32 + PhoneSystem.safeBottom

            Column {
                id: cards
                x: 16
                y: 16
                width: list.width - 32
                spacing: 12

                Repeater {
                    model: screen.model.cards
                    BuddyLinkCard {
                        required property var modelData
                        required property int index
                        objectName: "buddyCard_" + index
                        width: cards.width
                        card: modelData
                        onRemoveRequested: screen.model.confirmRemove(this, card.linkId)
                    }
                }
                AppButton {
                    objectName: "inviteAnother"
                    fullWidth: true
                    label: "Invite Another Buddy"
                    variant: AppButtonVariant.Secondary
                    onPressed: screen.model.openInvite()
                }
            }
        }
    }
}
