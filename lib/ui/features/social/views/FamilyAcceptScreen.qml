import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// Takes the code a family member shared; closes once joined.
AppScreen {
    id: screen
    objectName: "familyAcceptScreen"

    property FamilyAcceptModel model: FamilyAcceptModel {}

    Connections {
        target: screen.model
        function onAccepted() {
            if (PhoneNavigator.holds(screen))
                PhoneNavigator.pop()
        }
    }

    topInset: PhoneSystem.safeTop
    title: "Enter Invite Code"

    // A code is joined by a signed-in user only: until then the page
    // offers the sign-in instead of a form that could only fail.
    AppEmptyState {
        objectName: "familyAcceptSignedOut"
        visible: !screen.model.signedIn
        anchors.centerIn: parent
        width: parent.width - 48
        icon: "lock"
        title: "Sign in required"
        message: "Sign in to accept an invite code."
        action: AppButton {
            objectName: "familyAcceptSignIn"
            label: "Sign in"
            variant: AppButtonVariant.Primary
            onPressed: screen.model.signIn()
        }
    }

    Column {
        visible: screen.model.signedIn
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 20

        AppText {
            width: parent.width
            wrapMode: Text.Wrap
            text: "Enter the code a family member shared with you."
            style: AppTypography.bodyMedium
            color: Theme.colors.textSecondary
        }

        Controls.TextField {
            id: field
            objectName: "familyCodeField"
            width: parent.width
            placeholderText: "Invite code"
            placeholderTextColor: Theme.colors.textTertiary
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            color: Theme.colors.textPrimary
            font: AppTypography.titleMedium.font
            padding: 14
            background: Rectangle {
                radius: 12
                color: "transparent"
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? Theme.colors.primary : Theme.colors.textTertiary
            }
            onAccepted: screen.model.accept(field.text)
        }

        AppButton {
            objectName: "acceptFamilyInvite"
            fullWidth: true
            label: "Accept Invite"
            variant: AppButtonVariant.Primary
            loading: screen.model.busy
            onPressed: screen.model.accept(field.text)
        }
    }
}
