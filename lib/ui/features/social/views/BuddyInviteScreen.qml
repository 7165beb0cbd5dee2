import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// Makes one invite code and hands it on.
AppScreen {
    id: screen
    objectName: "buddyInviteScreen"

    property BuddyInviteModel model: BuddyInviteModel {}

    topInset: PhoneSystem.safeTop
    title: "Invite a Buddy"

    Column {
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 20

        AppText {
            objectName: "inviteIntro"
            width: parent.width
            wrapMode: Text.Wrap
            text: screen.model.code.length === 0
                  ? "Generate a code to share with the person you want as your Spiritual Buddy. You'll each get a gentle nudge if the other hasn't logged a prayer as its time runs out."
                  : "Share this code with your buddy. It expires in 7 days."
            style: AppTypography.bodyMedium
            color: Theme.colors.textSecondary
        }

        AppButton {
            objectName: "generateInvite"
            visible: screen.model.code.length === 0
            fullWidth: true
            label: "Generate Invite"
            variant: AppButtonVariant.Primary
            loading: screen.model.busy
            onPressed: screen.model.generate()
        }

        AppCard {
            objectName: "inviteCodeCard"
            visible: screen.model.code.length > 0
            width: parent.width
            Controls.TextArea {
                objectName: "inviteCode"
                width: parent ? parent.width : 0
                readOnly: true
                selectByMouse: true
                horizontalAlignment: Text.AlignHCenter
                text: screen.model.code
                color: Theme.colors.textPrimary
                font.family: AppTypography.headlineSmall.font.family
                font.pixelSize: AppTypography.headlineSmall.size
                font.weight: AppTypography.headlineSmall.font.weight
                font.letterSpacing: 1.2
                background: null
            }
        }

        Column {
            visible: screen.model.code.length > 0
            width: parent.width
            spacing: 12
            AppButton {
                objectName: "shareInvite"
                fullWidth: true
                label: "Share"
                icon: "share"
                variant: AppButtonVariant.Primary
                onPressed: screen.model.share(this)
            }
            AppButton {
                objectName: "copyInvite"
                fullWidth: true
                label: "Copy Code"
                icon: "content_copy"
                variant: AppButtonVariant.Secondary
                onPressed: screen.model.copyCode()
            }
        }
    }
}
