import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// Makes one family invite code and hands it on.
AppScreen {
    id: screen
    objectName: "familyInviteScreen"

    property string familyId
    property FamilyInviteModel model: FamilyInviteModel { familyId: screen.familyId }

    topInset: PhoneSystem.safeTop
    title: "Invite to Family"

    Column {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 20

        AppText {
            objectName: "inviteIntro"
            width: parent.width
            wrapMode: Text.Wrap
            text: screen.model.code.length === 0
                  ? "Generate a code to share with the person you want to add to your family. They'll be able to see everyone's prayer status and get gentle nudges together."
                  : "Share this code with the family member you want to add. It expires in 7 days."
            style: AppTypography.bodyMedium
            color: Theme.colors.textSecondary
        }

        AppButton {
            objectName: "generateInvite"
            visible: screen.model.code.length === 0
            fullWidth: true
            label: "Generate Invite"
            variant: AppButtonVariant.Primary
            size: AppButtonSize.Medium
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
                icon: "ios_share_rounded"
                variant: AppButtonVariant.Primary
                size: AppButtonSize.Medium
                onPressed: screen.model.share(this)
            }
            AppButton {
                objectName: "copyInvite"
                fullWidth: true
                label: "Copy Code"
                icon: "content_copy_rounded"
                variant: AppButtonVariant.Secondary
                size: AppButtonSize.Medium
                onPressed: screen.model.copyCode()
            }
        }
    }
}
