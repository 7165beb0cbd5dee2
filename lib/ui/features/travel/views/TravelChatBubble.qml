import QtQuick
import Miqvera

// One message of the travel guide's conversation: the guide's answers on the
// left beside its avatar, with the offered questions under the newest one;
// the user's questions on the right in the primary colour.
Item {
    id: root
    objectName: "chatMessage_" + index

    required property int index
    required property string text
    required property bool fromGuide
    required property var optionLabels

    signal optionChosen(int row, int option)

    height: (fromGuide ? guide.height : userBubble.height) + 12

    Item {
        id: guide
        visible: root.fromGuide
        width: root.width
        height: Math.max(avatar.height, guideBubble.height) + (options.visible ? options.height + 10 : 0)

        Rectangle {
            id: avatar
            width: 32
            height: 32
            radius: 8
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.colors.primary }
                GradientStop { position: 1; color: Qt.alpha(Theme.colors.primary, 0.7) }
            }
            AppIcon {
                anchors.centerIn: parent
                name: "mosque"
                size: 18
                color: Theme.colors.onPrimary
            }
        }
        Rectangle {
            id: guideBubble
            x: 42
            width: guide.width - 42
            height: guideText.height + 24
            color: Theme.colors.backgroundCard
            radius: 16
            // A square top-left corner with a small radius of its own.
            Rectangle {
                id: corner
                width: 16
                height: 16
                radius: 4
                color: guideBubble.color
            }
            FormattedRunsText {
                id: guideText
                objectName: "guideText_" + root.index
                x: 14
                y: 12
                width: parent.width - 28
                height: implicitHeight
                text: root.fromGuide ? root.text : ""
                fontFamily: "Poppins"
                pixelSize: 14
                lineHeight: 1.5
                color: Theme.colors.textPrimary
            }
        }
        Column {
            id: options
            objectName: "chatOptions_" + root.index
            visible: root.optionLabels.length > 0
            x: 42
            y: guideBubble.height + 10
            width: guide.width - 42
            spacing: 8
            Repeater {
                model: root.optionLabels
                Rectangle {
                    id: chip
                    required property string modelData
                    required property int index
                    objectName: "chatOption_" + root.index + "_" + chip.index
                    width: Math.min(options.width, optionText.implicitWidth + 28)
                    height: optionText.height + 20
                    radius: 12
                    color: Qt.alpha(Theme.colors.primary, 0.08)
                    AppText {
                        id: optionText
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, options.width - 28)
                        wrapMode: Text.Wrap
                        text: chip.modelData
                        textFormat: Text.PlainText
                        style: AppTypography.base(500, 13)
                        color: Theme.colors.primary
                    }
                    TapHandler { onTapped: root.optionChosen(root.index, chip.index) }
                }
            }
        }
    }

    Rectangle {
        id: userBubble
        visible: !root.fromGuide
        anchors.right: parent.right
        width: Math.min(userText.implicitWidth + 28, root.width * 0.7)
        height: userText.height + 24
        radius: 16
        color: Theme.colors.primary
        Rectangle {
            anchors.right: parent.right
            width: 16
            height: 16
            radius: 4
            color: parent.color
        }
        AppText {
            id: userText
            objectName: "userText_" + root.index
            x: 14
            y: 12
            width: Math.min(implicitWidth, root.width * 0.7 - 28)
            wrapMode: Text.Wrap
            text: root.fromGuide ? "" : root.text
            textFormat: Text.PlainText
            style: AppTypography.base(400, 14)
            color: Theme.colors.onPrimary
        }
    }
}
