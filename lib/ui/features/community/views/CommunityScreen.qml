import QtQuick
import QtQuick.Controls
import Miqvera

// The community board: a fixed header with the two tabs, the Feedback and
// Requests pages side by side (swiped or chosen in the tab bar), and the
// floating Request button on Requests. The model holds the state and texts.
Item {
    id: screen
    objectName: "communityScreen"

    property int initialTab: 0
    property CommunityModel model: CommunityModel {
        otherStatusColor: Theme.colors.textSecondary
    }

    // The first tab is there at once, without sliding in.
    Component.onCompleted: {
        pages.contentItem.highlightMoveDuration = 0
        model.start(initialTab)
        Qt.callLater(() => pages.contentItem.highlightMoveDuration = 250)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
    }

    AppHeaderBand {
        id: header
        width: parent.width
        height: implicitHeight + tabs.height
        title: "Community"
        subtitle: "Your voice shapes Miqvera"
        watermark: "أُمَّة"
        watermarkSize: 50
        topInset: PhoneSystem.safeTop
        colors: ["#1A1F45", "#3B3172", "#5B4B8A"]
        leading: backButton

        Row {
            id: tabs
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            x: 16
            width: parent.width - 32
            height: 44
            Repeater {
                model: ["Feedback", "Requests"]
                Item {
                    id: tab
                    required property int index
                    required property string modelData
                    readonly property bool selected: screen.model.currentTab === index
                    objectName: index === 0 ? "feedbackTab" : "requestsTab"
                    width: tabs.width / 2
                    height: tabs.height
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData
                    AppText {
                        anchors.centerIn: parent
                        text: tab.modelData
                        style: AppTypography.base(600, 14)
                        color: "white"
                        opacity: tab.selected ? 1 : 0.6
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 24
                        height: 3
                        radius: 1.5
                        color: "white"
                        visible: tab.selected
                    }
                    TapHandler {
                        onTapped: screen.model.currentTab = tab.index
                    }
                }
            }
        }
    }

    SwipeView {
        id: pages
        objectName: "communityPages"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        onCurrentIndexChanged: screen.model.currentTab = currentIndex

        FeedbackTab {
            model: screen.model
        }

        Item {
            id: requestsPage

            AppSpinner {
                objectName: "requestsLoading"
                anchors.centerIn: parent
                visible: screen.model.isLoading
                color: Theme.colors.primary
            }

            Column {
                objectName: "requestsFailed"
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                visible: !screen.model.isLoading && screen.model.loadFailed
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "wifi_off"
                    size: 48
                    color: Theme.colors.textTertiary
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Could not load requests"
                    style: AppTypography.base(600, 16)
                    color: Theme.colors.textSecondary
                }
                AppButton {
                    objectName: "requestsRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: "Try again"
                    variant: AppButtonVariant.Secondary
                    onPressed: screen.model.reload()
                }
            }

            Column {
                objectName: "requestsEmpty"
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 8
                visible: !screen.model.isLoading && !screen.model.loadFailed && screen.model.isEmpty
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "lightbulb_outline"
                    size: 48
                    color: Theme.colors.textTertiary
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "No requests yet"
                    style: AppTypography.base(600, 16)
                    color: Theme.colors.textPrimary
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Be the first to suggest a feature!"
                    style: AppTypography.base(400, 14)
                    color: Theme.colors.textSecondary
                }
            }

            ListView {
                id: list
                objectName: "requestsList"
                anchors.fill: parent
                visible: !screen.model.isLoading && !screen.model.loadFailed && !screen.model.isEmpty
                clip: true
                // A header rather than a top margin: the pull indicator
                // measures the pull from the content's top.
                header: Item { height: 16 }
                bottomMargin: 96 + PhoneSystem.safeBottom
                spacing: 12
                model: screen.model.requests
                delegate: RequestCard {
                    id: card
                    objectName: "requestCard_" + index
                    x: 16
                    width: list.width - 32
                    onVoteTapped: screen.model.toggleVote(card.requestId)
                    onRemoveTapped: screen.model.confirmRemove(card, card.requestId)
                }
            }

            PullToRefresh {
                objectName: "requestsPull"
                flickable: list
                visible: list.visible && (refreshing || pull > 4)
                refreshing: false
                onRefresh: screen.model.reload()
            }
        }
    }

    // A swipe sets the tab, and a tapped tab moves the pages.
    Binding {
        target: pages
        property: "currentIndex"
        value: screen.model.currentTab
    }

    Rectangle {
        id: requestButton
        objectName: "requestButton"
        visible: screen.model.showRequestButton
        x: screen.width - width - 16
        y: screen.height - height - 16 - PhoneSystem.safeBottom
        width: requestRow.width + 40
        height: 52
        radius: 16
        color: Theme.colors.primary
        Accessible.role: Accessible.Button
        Accessible.name: "Request"
        Row {
            id: requestRow
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                size: 22
                color: Theme.colors.onPrimary
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Request"
                style: AppTypography.base(600, 15)
                color: Theme.colors.onPrimary
            }
        }
        TapHandler {
            onTapped: screen.model.openAddRequest()
        }
    }
}
