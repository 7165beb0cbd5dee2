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
                height: cardRow.height + 28
                highlighted: modelData.granted
                Behavior on color { ColorAnimation { duration: 300; easing.type: Easing.OutQuad } }

                Row {
                    id: cardRow
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28
                    spacing: 14
                    OnbIconBox {
                        anchors.verticalCenter: parent.verticalCenter
                        icon: card.modelData.icon
                        size: 40
                    }
                    Column {
                        id: texts
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 40 - 14 - 8 - trailing.width - 14
                        spacing: 2
                        Row {
                            spacing: 6
                            AppText {
                                width: Math.min(implicitWidth, texts.width - (card.modelData.required ? 70 : 0))
                                elide: Text.ElideRight
                                text: card.modelData.title
                                style: AppTypography.base(600, 15)
                                color: "white"
                            }
                            Rectangle {
                                visible: card.modelData.required
                                anchors.verticalCenter: parent.verticalCenter
                                width: badge.implicitWidth + 12
                                height: badge.implicitHeight + 4
                                radius: 5
                                color: Qt.rgba(1, 1, 1, 0.16)
                                AppText {
                                    id: badge
                                    anchors.centerIn: parent
                                    text: "Required"
                                    style: AppTypography.base(600, 10)
                                    color: "white"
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
                        anchors.verticalCenter: parent.verticalCenter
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
