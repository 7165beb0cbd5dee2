import QtQuick
import Miqvera

// One widget of the gallery: its icon tile in the type's accent, name and
// type chip, description, feature chips and, for a widget with options,
// the button to its configuration.
AppCard {
    id: root

    required property widgetCard card

    signal configure()

    objectName: "widgetCard_" + card.id
    padding: 0
    implicitHeight: body.height

    Column {
        id: body
        width: parent.width

        Row {
            x: 16
            width: parent.width - 32
            topPadding: 16
            spacing: 14
            Rectangle {
                width: 52
                height: 52
                radius: 14
                color: AppColors.withOpacity(root.card.accent, 0.1)
                AppIcon {
                    objectName: "widgetCardIcon"
                    anchors.centerIn: parent
                    name: root.card.icon
                    size: 26
                    color: root.card.accent
                }
            }
            Column {
                width: parent.width - 66
                spacing: 6
                // The chip follows the name, or goes under it when both do not fit.
                Flow {
                    width: parent.width
                    spacing: 8
                    AppText {
                        objectName: "widgetCardName"
                        width: Math.min(implicitWidth, parent.width)
                        wrapMode: Text.WordWrap
                        text: root.card.name
                        style: AppTypography.base(600, 16)
                        color: Theme.colors.textPrimary
                    }
                    Rectangle {
                        id: chip
                        objectName: "widgetTypeChip"
                        width: chipText.implicitWidth + 14
                        height: Math.max(22, chipText.implicitHeight + 4)
                        radius: 11
                        color: AppColors.withOpacity(root.card.accent, 0.12)
                        AppText {
                            id: chipText
                            anchors.centerIn: parent
                            text: root.card.chip
                            style: AppTypography.base(600, 11)
                            color: root.card.accent
                        }
                    }
                }
                AppText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.card.description
                    style: AppTypography.base(400, 13)
                    color: Theme.colors.textSecondary
                }
            }
        }
        Item { width: 1; height: 14 }
        // One translucent layer, rounded below with the card: a rounded
        // box reaching above the clip, so no second layer overlaps it.
        Item {
            objectName: "widgetCardFooter"
            width: parent.width
            height: footer.height + 24
            clip: true
            Rectangle {
                y: -16
                width: parent.width
                height: parent.height + 16
                radius: 16
                color: AppColors.withOpacity(Theme.colors.textTertiary, 0.06)
            }
            Column {
                id: footer
                x: 16
                y: 12
                width: parent.width - 32
                spacing: 12
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: root.card.features
                        Rectangle {
                            required property string modelData
                            width: featureRow.implicitWidth + 16
                            height: 26
                            radius: 13
                            color: Theme.colors.backgroundCard
                            border.width: 1
                            border.color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2)
                            Row {
                                id: featureRow
                                anchors.centerIn: parent
                                spacing: 4
                                AppIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "check"
                                    size: 12
                                    color: root.card.accent
                                }
                                AppText {
                                    text: modelData
                                    style: AppTypography.base(500, 11)
                                    color: Theme.colors.textSecondary
                                }
                            }
                        }
                    }
                }
                Item {
                    objectName: "widgetCardButton"
                    visible: root.card.buttonLabel.length > 0
                    width: parent.width
                    height: 42
                    Accessible.role: Accessible.Button
                    Accessible.name: root.card.buttonLabel
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: AppColors.withOpacity(root.card.accent, buttonTap.pressed ? 0.12 : 0)
                        border.width: 1.5
                        border.color: root.card.accent
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "tune"
                            size: 18
                            color: root.card.accent
                        }
                        AppText {
                            objectName: "widgetCardButtonLabel"
                            text: root.card.buttonLabel
                            style: AppTypography.base(600, 14)
                            color: root.card.accent
                        }
                    }
                    TapHandler {
                        id: buttonTap
                        onTapped: root.configure()
                    }
                }
            }
        }
    }
}
