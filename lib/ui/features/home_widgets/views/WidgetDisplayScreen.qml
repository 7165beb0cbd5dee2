import QtQuick
import Miqvera

// The gallery of home-screen widgets: a card for each, the way to its
// configuration, and how to put one on the home screen.
Item {
    id: screen
    objectName: "widgetDisplayScreen"

    property WidgetGalleryModel model: WidgetGalleryModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Row {
        id: badges
        spacing: 10
        WidgetStatBadge {
            objectName: "widgetCountBadge"
            value: screen.model.widgetCount
            label: "Widgets"
        }
        WidgetStatBadge {
            objectName: "categoryCountBadge"
            value: screen.model.categoryCount
            label: "Categories"
        }
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Widgets"
        subtitle: "Quick access to prayer times & tools"
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: AppHeaderBandBackButton {}
        footer: badges
    }

    AppSpinner {
        anchors.centerIn: body
        visible: screen.model.loading
        color: Theme.colors.primary
    }

    Flickable {
        id: body
        objectName: "widgetGalleryList"
        readonly property var insets: AppKit.centeredInsets(width)

        visible: !screen.model.loading
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: listColumn.height + insets.top + insets.bottom + 24 + PhoneSystem.safeBottom

        Column {
            id: listColumn
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right
            spacing: 12

            Row {
                objectName: "prayerTimesHeading"
                visible: screen.model.prayerTimesCards.length > 0
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "schedule"
                    size: 22
                    color: Theme.colors.primary
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Prayer Times"
                    style: AppTypography.base(700, 18)
                    color: Theme.colors.textPrimary
                }
            }
            Repeater {
                model: screen.model.prayerTimesCards
                WidgetGalleryCard {
                    required property widgetCard modelData
                    width: listColumn.width
                    card: modelData
                    onConfigure: screen.model.configure(modelData.id)
                }
            }
            Item {
                visible: screen.model.prayerTimesCards.length > 0
                width: 1
                height: 8
            }
            Repeater {
                model: screen.model.otherCards
                WidgetGalleryCard {
                    required property widgetCard modelData
                    width: listColumn.width
                    card: modelData
                    onConfigure: screen.model.configure(modelData.id)
                }
            }
            Item {
                visible: screen.model.otherCards.length > 0
                width: 1
                height: 8
            }
            WidgetInstructionsCard {
                width: listColumn.width
            }
        }
    }
}
