import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// The add-request sheet: a title (required) and a description, sent through
// the board's model, which closes the sheet once the board has reloaded.
Item {
    id: sheet
    objectName: "addRequestSheet"

    property CommunityModel model

    implicitHeight: column.height + 32 + PhoneSystem.safeBottom + Qt.inputMethod.keyboardRectangle.height

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -24
        radius: 24
        color: Theme.colors.backgroundCard
    }

    component SheetField: Rectangle {
        property Item input
        radius: 12
        color: Theme.colors.background
        border.width: input && input.activeFocus ? 1.5 : 0
        border.color: Theme.colors.primary
    }

    Column {
        id: column
        y: 12
        x: 24
        width: sheet.width - 48
        spacing: 14

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: Qt.alpha(Theme.colors.textTertiary, 0.4)
        }
        Column {
            width: column.width
            spacing: 4
            AppText {
                width: column.width
                text: "Request a Feature"
                style: AppTypography.base(700, 20)
                color: Theme.colors.textPrimary
            }
            AppText {
                width: column.width
                wrapMode: Text.Wrap
                text: "Tell us what would make Miqvera better for you."
                style: AppTypography.base(400, 14)
                color: Theme.colors.textSecondary
            }
        }
        Controls.TextField {
            id: titleField
            objectName: "requestTitleField"
            width: column.width
            placeholderText: "Feature title (required)"
            maximumLength: sheet.model ? sheet.model.maxTitleLength : 150
            placeholderTextColor: Theme.colors.textTertiary
            color: Theme.colors.textPrimary
            font.family: AppTypography.bodyMedium.font.family
            font.pixelSize: 15
            padding: 14
            background: SheetField { input: titleField }
        }
        Controls.TextArea {
            id: descriptionField
            objectName: "requestDescriptionField"
            width: column.width
            height: Math.max(implicitHeight, 3 * 20 + topPadding + bottomPadding)
            wrapMode: TextEdit.Wrap
            placeholderText: "Describe it a bit more (optional)"
            placeholderTextColor: Theme.colors.textTertiary
            color: Theme.colors.textPrimary
            font.family: AppTypography.bodyMedium.font.family
            font.pixelSize: 15
            padding: 14
            inputMethodHints: Qt.ImhMultiLine
            background: SheetField { input: descriptionField }
        }
        Rectangle {
            objectName: "submitRequest"
            width: column.width
            height: 52
            radius: 14
            color: Theme.colors.primary
            opacity: sheet.model && sheet.model.isSubmittingRequest ? 0.7 : 1
            Accessible.role: Accessible.Button
            Accessible.name: "Submit Request"
            AppText {
                anchors.centerIn: parent
                visible: !(sheet.model && sheet.model.isSubmittingRequest)
                text: "Submit Request"
                style: AppTypography.base(600, 16)
                color: Theme.colors.onPrimary
            }
            AppSpinner {
                objectName: "requestSending"
                anchors.centerIn: parent
                visible: sheet.model !== null && sheet.model.isSubmittingRequest
                size: 20
                strokeWidth: 2
                color: Theme.colors.onPrimary
            }
            TapHandler {
                enabled: sheet.model !== null && !sheet.model.isSubmittingRequest
                onTapped: sheet.model.submitRequest(sheet, titleField.text, descriptionField.text)
            }
        }
    }
}
