import QtQuick
import Miqvera

// Step 2 of 5: "Brother" or "Sister".
OnboardingStepScaffold {
    id: screen
    objectName: "genderSelectionScreen"

    property GenderStepModel model: GenderStepModel { view: screen }

    skyProgress: 0.68
    step: 2
    totalSteps: 5
    title: "As-salamu alaykum"
    subtitle: "Help us personalise your experience"
    hasBack: PhoneNavigator.depth > 1
    onBack: PhoneNavigator.pop()

    component ChoiceCard: Rectangle {
        id: card
        property string key
        property string image
        property string title
        property string subtitle
        readonly property bool chosen: screen.model.selected === key

        width: parent ? parent.width : 0
        height: cardRow.height + 36
        radius: 20
        color: Qt.rgba(1, 1, 1, chosen ? 0.22 : 0.10)
        border.width: chosen ? 1.8 : 1
        border.color: Qt.rgba(1, 1, 1, chosen ? 0.55 : 0.14)
        Accessible.role: Accessible.Button
        Accessible.name: title
        Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.InOutQuad } }

        Row {
            id: cardRow
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 36
            spacing: 16
            Rectangle {
                width: 64
                height: 64
                radius: 15
                color: Qt.rgba(1, 1, 1, card.chosen ? 0.28 : 0.14)
                Image {
                    anchors.centerIn: parent
                    width: 38
                    height: 38
                    sourceSize: Qt.size(76, 76)
                    source: screen.model.assetUrl(card.image)
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 64 - 28 - 32
                spacing: 2
                AppText {
                    text: card.title
                    style: AppTypography.base(600, 17)
                    color: "white"
                }
                AppText {
                    text: card.subtitle
                    style: AppTypography.base(500, 12)
                    color: Qt.rgba(1, 1, 1, 0.72)
                }
            }
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                AppSpinner {
                    objectName: "genderSpinner_" + card.key
                    anchors.centerIn: parent
                    visible: screen.model.saving && card.chosen
                    size: 24
                    strokeWidth: 2.5
                    color: "white"
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: !(screen.model.saving && card.chosen)
                    name: card.chosen ? "check_circle_rounded" : "circle_outlined"
                    size: 25
                    color: card.chosen ? "white" : Qt.rgba(1, 1, 1, 0.45)
                }
            }
        }
        TapHandler {
            enabled: !screen.model.saving
            onTapped: screen.model.choose(card.key)
        }
    }

    body: Component {
        Item {
            opacity: 0
            Component.onCompleted: opacity = 1
            Behavior on opacity { NumberAnimation { duration: 800; easing.type: Easing.InQuad } }
            Column {
                x: 24
                width: parent.width - 48
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    objectName: "salamCalligraphy"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: screen.width * 0.62
                    height: screen.width * 0.18
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(width * 2, height * 2)
                    source: screen.model.assetUrl("assets/images/salam.svg")
                }
                Item { width: 1; height: 36 }
                ChoiceCard {
                    objectName: "brotherCard"
                    key: "male"
                    image: "assets/images/brother.png"
                    title: "Brother"
                    subtitle: "Male"
                }
                Item { width: 1; height: 12 }
                ChoiceCard {
                    objectName: "sisterCard"
                    key: "female"
                    image: "assets/images/sister.png"
                    title: "Sister"
                    subtitle: "Female"
                }
            }
        }
    }

    footer: Component {
        OnbCard {
            height: note.height + 26
            Row {
                id: note
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32
                spacing: 12
                AppIcon {
                    name: "shield_outlined"
                    size: 18
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
                AppText {
                    width: parent.width - 30
                    wrapMode: Text.Wrap
                    text: "Your data is private and stays on your device"
                    style: AppTypography.base(500, 12)
                    color: Qt.rgba(1, 1, 1, 0.78)
                }
            }
        }
    }
}
