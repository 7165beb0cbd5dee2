import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// One family: a card per member with today's marks, and the admin actions
// beside leaving.
AppScreen {
    id: screen
    objectName: "familyDashboardScreen"

    property string familyId
    property FamilyViewModel model: FamilyViewModel {}

    // The id arrives as a page argument, after the model is made.
    Component.onCompleted: {
        model.familyId = screen.familyId
        model.reload()
    }

    Connections {
        target: screen.model
        function onCloseRequested() {
            if (PhoneNavigator.holds(screen))
                PhoneNavigator.pop()
        }
    }

    topInset: PhoneSystem.safeTop
    title: screen.model.title
    actions: [
        Item {
            objectName: "inviteMember"
            visible: screen.model.isAdmin
            width: visible ? 40 : 0
            height: 40
            Controls.ToolTip.visible: inviteHover.hovered
            Controls.ToolTip.text: "Invite"
            Controls.ToolTip.delay: 500
            AppIcon {
                anchors.centerIn: parent
                name: "person_add_alt_rounded"
                color: Theme.colors.textPrimary
            }
            HoverHandler { id: inviteHover }
            TapHandler { onTapped: screen.model.openInvite() }
        },
        FamilyMenuButton {
            objectName: "familyMenu"
            items: screen.model.familyMenuItems
            onChosen: item => screen.model.chooseFamilyMenuItem(screen, item)
        }
    ]

    Item {
        id: body
        anchors.fill: parent

        AppLoadingView {
            objectName: "familyDashboardLoading"
            visible: screen.model.loading
            anchors.centerIn: parent
        }

        OfflineAnimation {
            objectName: "familyDashboardFailed"
            visible: !screen.model.loading && screen.model.loadFailed
            anchors.fill: parent
            anchors.margins: 24
            size: 120
            title: "Could not load your family circle"
            message: "Check your connection and try again."
            primaryColor: Theme.colors.primary
            accentColor: Theme.colors.textSecondary
            onRetry: screen.model.reload()
        }

        Flickable {
            id: list
            objectName: "memberList"
            visible: !screen.model.loading && !screen.model.loadFailed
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
                    FamilyMemberCard {
                        required property var modelData
                        required property int index
                        objectName: "memberCard_" + index
                        width: cards.width
                        card: modelData
                        onMenuChosen: item => screen.model.chooseMemberMenuItem(this, card.userId, item)
                    }
                }
            }
        }
    }
}
