import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// The user's Family Circles: the sign-in notice, the loading view, a first
// load that failed, the empty state or the families.
AppScreen {
    id: screen
    objectName: "familyListScreen"

    property FamilyListViewModel model: FamilyListViewModel {}

    Component.onCompleted: model.reload()

    topInset: PhoneSystem.safeTop
    title: "Family Circle"
    actions: [
        Item {
            objectName: "enterFamilyCode"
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
            objectName: "familySignedOut"
            visible: !screen.model.signedIn
            anchors.centerIn: parent
            width: parent.width - 48
            icon: "lock_outline_rounded"
            title: "Sign in required"
            message: "Sign in to create or join a Family Circle."
            action: AppButton {
                objectName: "familySignIn"
                label: "Sign in"
                variant: AppButtonVariant.Primary
                onPressed: screen.model.signIn()
            }
        }

        AppLoadingView {
            objectName: "familyLoading"
            visible: screen.model.signedIn && screen.model.loading
            anchors.centerIn: parent
        }

        OfflineAnimation {
            objectName: "familyFailed"
            visible: screen.model.signedIn && !screen.model.loading && screen.model.loadFailed
            anchors.fill: parent
            anchors.margins: 24
            size: 120
            title: "Could not load your family circle"
            message: "Check your connection and try again."
            primaryColor: Theme.colors.primary
            accentColor: Theme.colors.textSecondary
            onRetry: screen.model.reload()
        }

        AppEmptyState {
            objectName: "familyEmpty"
            visible: screen.model.signedIn && !screen.model.loading && !screen.model.loadFailed
                     && screen.model.count === 0
            anchors.centerIn: parent
            width: parent.width - 48
            icon: "groups_rounded"
            title: "No family circle yet"
            message: "Create one and add the people you want to share prayer accountability with."
            action: AppButton {
                objectName: "createFamily"
                label: "Create a Family"
                variant: AppButtonVariant.Primary
                size: AppButtonSize.Medium
                onPressed: screen.model.startCreate()
            }
        }

        Flickable {
            id: list
            objectName: "familyList"
            visible: screen.model.signedIn && !screen.model.loading && !screen.model.loadFailed
                     && screen.model.count > 0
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
                    model: screen.model.families
                    AppCard {
                        id: familyCard
                        required property string familyId
                        required property string name
                        required property string subtitle
                        required property int index
                        objectName: "familyCard_" + index
                        width: cards.width
                        padding: 0
                        AppListTile {
                            objectName: "familyTile"
                            width: cards.width
                            title: familyCard.name
                            subtitle: familyCard.subtitle
                            leading: AppIcon {
                                name: "groups_rounded"
                                color: Theme.colors.primary
                            }
                            trailing: AppIcon {
                                name: "chevron_right_rounded"
                                color: Theme.colors.textTertiary
                            }
                            onTap: screen.model.openFamily(familyCard.familyId)
                        }
                    }
                }
                AppButton {
                    objectName: "createAnotherFamily"
                    fullWidth: true
                    label: "Create Another Family"
                    variant: AppButtonVariant.Secondary
                    size: AppButtonSize.Medium
                    onPressed: screen.model.startCreate()
                }
            }
        }
    }
}
