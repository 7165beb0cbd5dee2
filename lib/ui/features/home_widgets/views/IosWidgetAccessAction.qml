import QtQuick
import Miqvera

// The iOS widget page's bottom action: "Done" leaves a fixed-content widget
// without writing; the others save, once the page may.
Item {
    id: action
    objectName: "iosAccessAction"

    property WidgetConfigModel config
    readonly property bool isContent: config !== null && IosWidgetAppearance.isContent(config.configKey)
    readonly property string label: isContent ? "Done" : "Save Configuration"

    implicitHeight: 50
    enabled: config !== null && (isContent || config.canSave)
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.colors.primary
        opacity: action.enabled ? 1 : 0.5
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: "white"
            opacity: tap.pressed ? 0.14 : 0
        }
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: 20
            color: Theme.colors.onPrimary
        }
        AppText {
            objectName: "iosAccessActionLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: action.label
            style: AppTypography.base(600, 16)
            color: Theme.colors.onPrimary
        }
    }
    TapHandler {
        id: tap
        onTapped: action.isContent ? action.config.done() : action.config.save()
    }
}
