import QtQuick
import Miqvera

// Step 1 of 5: the permissions that prayer times and alerts depend on.
OnboardingStepScaffold {
    id: screen
    objectName: "permissionScreen"

    property PermissionStepModel model: PermissionStepModel { view: screen }

    skyProgress: 0.58
    step: 1
    totalSteps: 5
    title: "App Permissions"
    subtitle: "Grant permissions for the best experience"
    hasBack: PhoneNavigator.depth > 1
    onBack: PhoneNavigator.pop()

    header: Component {
        OnbChip {
            objectName: "grantedChip"
            text: screen.model.chipText
        }
    }

    body: Component {
        ListView {
            id: list
            objectName: "permissionList"
            clip: true
            spacing: 10
            boundsBehavior: Flickable.DragAndOvershootBounds
            leftMargin: 24
            rightMargin: 24
            model: screen.model.items
            opacity: 0
            Component.onCompleted: opacity = 1
            Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.OutQuad } }

            delegate: OnbCard {
                id: card
                required property var modelData
                objectName: "permissionCard_" + modelData.key
                width: ListView.view ? ListView.view.width - 48 : 0
                height: cardBody.height + 28
                highlighted: modelData.granted
                Behavior on color { ColorAnimation { duration: 300; easing.type: Easing.OutQuad } }

                // The texts beside the icon, the request at the right; at a
                // larger text size, when a word of the title would not fit
                // its line there, the request moves under the texts.
                Item {
                    id: cardBody
                    readonly property real textsX: 40 + 14
                    readonly property real besideWidth: width - textsX - 8 - trailing.width
                    readonly property bool stacked: titleProbe.contentWidth > titleProbe.width + 0.5
                    objectName: "permissionCardBody"
                    x: 14
                    y: 14
                    width: parent.width - 28
                    height: stacked ? texts.height + 10 + trailing.height
                                    : Math.max(40, texts.height, trailing.height)

                    AppText {
                        id: titleProbe
                        visible: false
                        width: cardBody.besideWidth
                        wrapMode: Text.WordWrap
                        text: card.modelData.title
                        style: AppTypography.base(600, 15)
                    }
                    OnbIconBox {
                        anchors.verticalCenter: parent.verticalCenter
                        icon: card.modelData.icon
                        size: 40
                    }
                    Column {
                        id: texts
                        x: cardBody.textsX
                        y: cardBody.stacked ? 0 : (cardBody.height - height) / 2
                        width: cardBody.stacked ? cardBody.width - cardBody.textsX : cardBody.besideWidth
                        spacing: 2
                        Flow {
                            width: parent.width
                            spacing: 6
                            AppText {
                                id: title
                                objectName: "permissionTitle"
                                width: Math.min(implicitWidth, parent.width)
                                wrapMode: Text.Wrap
                                text: card.modelData.title
                                style: AppTypography.base(600, 15)
                                color: "white"
                            }
                            // As tall as one line of the title, so that the badge
                            // stands on the middle of the line it follows.
                            Item {
                                visible: card.modelData.required
                                width: badgeBox.width
                                height: title.lineCount > 0 ? title.height / title.lineCount : title.height
                                Rectangle {
                                    id: badgeBox
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: badge.implicitWidth + 12
                                    height: badge.implicitHeight + 4
                                    radius: 5
                                    color: Qt.rgba(1, 1, 1, 0.16)
                                    AppText {
                                        id: badge
                                        objectName: "permissionRequiredBadge"
                                        anchors.centerIn: parent
                                        text: "Required"
                                        style: AppTypography.base(600, 10)
                                        color: "white"
                                    }
                                }
                            }
                        }
                        AppText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: card.modelData.description
                            style: AppTypography.base(400, 12)
                            color: Qt.rgba(1, 1, 1, 0.72)
                        }
                    }
                    Item {
                        id: trailing
                        x: cardBody.stacked ? cardBody.textsX : cardBody.width - width
                        y: cardBody.stacked ? texts.height + 10 : (cardBody.height - height) / 2
                        width: card.modelData.requesting ? 22
                             : card.modelData.granted ? 28 : requestButton.width
                        height: 34
                        AppSpinner {
                            objectName: "permissionSpinner"
                            anchors.centerIn: parent
                            visible: card.modelData.requesting
                            size: 22
                            strokeWidth: 2
                            color: "white"
                        }
                        Rectangle {
                            objectName: "permissionCheck"
                            anchors.centerIn: parent
                            visible: !card.modelData.requesting && card.modelData.granted
                            width: 28
                            height: 28
                            radius: 14
                            color: Qt.rgba(1, 1, 1, 0.22)
                            AppIcon {
                                anchors.centerIn: parent
                                name: "check"
                                size: 16
                                color: "white"
                            }
                        }
                        OnbPill {
                            id: requestButton
                            objectName: "permissionRequest_" + card.modelData.key
                            anchors.centerIn: parent
                            visible: !card.modelData.requesting && !card.modelData.granted
                            height: 34
                            width: requestLabel.implicitWidth + 28
                            Accessible.name: card.modelData.buttonLabel
                            onClicked: screen.model.requestPermission(card.modelData.key)
                            AppText {
                                id: requestLabel
                                anchors.centerIn: parent
                                text: card.modelData.buttonLabel
                                style: AppTypography.base(600, 13)
                                color: "#10131C"
                            }
                        }
                    }
                }
            }
        }
    }

    footer: Component {
        Column {
            spacing: 0
            OnbSecondaryButton {
                objectName: "continueAllButton"
                visible: screen.model.showsContinueAll
                width: parent.width
                label: "Continue All"
                onClicked: screen.model.requestAll()
            }
            Item { width: 1; height: screen.model.showsContinueAll ? 10 : 0 }
            OnbPrimaryButton {
                objectName: "permissionContinue"
                width: parent.width
                label: screen.model.continueLabel
                onClicked: screen.model.continueOn()
            }
        }
    }
}
