import QtQuick
import Miqvera

// The sheet under the hero: prayer times with the date strip and the day
// card, quick actions, the verse, the apartment note in Sri Lanka, the
// journey and the insights.
Item {
    id: root

    property HomeScreenModel model
    // The height of the view the sheet scrolls in, and how far it is
    // scrolled.
    property real viewHeight: 0
    property real viewY: 0
    readonly property var insets: AppKit.centeredInsets(width, 20, 20)
    // The part of the column the view shows, once the sheet is placed under
    // the hero.
    readonly property real viewTop: viewY - y - column.y
    readonly property real viewBottom: y > 0 && viewHeight > 0 ? viewY + viewHeight - y - column.y : -1

    implicitHeight: column.height + 20 + PhoneSystem.safeBottom + 86
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 32
        color: Theme.colors.background
    }

    Column {
        id: column
        x: root.insets.left
        y: 20
        width: root.width - root.insets.left - root.insets.right
        spacing: 12

        Item {
            width: parent.width
            height: 38
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Prayer times"
                style: AppTypography.base(700, 18)
                color: Theme.colors.textPrimary
            }
            Rectangle {
                objectName: "homeCalendarButton"
                anchors.right: parent.right
                width: 38
                height: 38
                radius: 19
                color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.10)
                AppIcon {
                    anchors.centerIn: parent
                    name: "calendar_month"
                    size: 18
                    color: Theme.colors.primary
                }
                TapHandler { onTapped: root.model.open("PrayerCalendarScreen") }
            }
        }

        HomeDateStrip {
            width: parent.width
            home: root.model
        }

        HomeDayCard {
            width: parent.width
            model: root.model
        }

        Item { width: 1; height: 8 }

        HomeQuickActions {
            width: parent.width
            model: root.model
        }

        Item { width: 1; height: 8 }

        // Below here the cards usually lie under the first screen.
        HomeDeferred {
            width: parent.width
            viewTop: root.viewTop
            viewBottom: root.viewBottom
            source: Qt.resolvedUrl("HomeAyahCard.qml")
            properties: ({ model: root.model })
        }

        Item { width: 1; height: 8; visible: root.model.showApartmentCard }

        HomeDeferred {
            id: apartment
            width: parent.width
            visible: root.model.showApartmentCard
            viewTop: root.viewTop
            viewBottom: root.viewBottom
            source: Qt.resolvedUrl("HomeApartmentCard.qml")
            properties: ({ objectName: "homeApartmentCard" })
        }
        Binding {
            target: apartment.item
            when: apartment.item !== null
            property: "rows"
            value: root.model.apartmentRows
        }

        Item { width: 1; height: 8 }

        HomeDeferred {
            width: parent.width
            viewTop: root.viewTop
            viewBottom: root.viewBottom
            source: Qt.resolvedUrl("HomeJourneyCard.qml")
            properties: ({ model: root.model })
        }

        Item { width: 1; height: 8; visible: root.model.hasInsights }

        HomeDeferred {
            id: insights
            width: parent.width
            visible: root.model.hasInsights
            viewTop: root.viewTop
            viewBottom: root.viewBottom
            source: Qt.resolvedUrl("HomeInsightsCard.qml")
            properties: ({ objectName: "homeInsightsCard" })
        }
        Binding {
            target: insights.item
            when: insights.item !== null
            property: "rows"
            value: root.model.insights
        }
    }
}
