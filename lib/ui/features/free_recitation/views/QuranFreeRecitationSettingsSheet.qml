import QtQuick
import QtQuick.Controls.Basic
import Miqvera

// The screen's own reading settings: word meanings and the Arabic size.
// Every change shows at once on the cards behind; nothing is stored.
QuranReaderSheet {
    id: root
    objectName: "freeRecitationSettingsSheet"

    property FreeRecitationModel model

    title: "Reading settings"

    Item {
        width: root.width - 40
        height: meaningsNote.visible ? Math.max(64, meaningsNoteLabels.implicitHeight + 16) : 52
        Column {
            id: meaningsNoteLabels
            anchors.left: parent.left
            anchors.right: meanings.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            QuranText {
                text: "Word-by-word meaning"
                size: 15
                color: Theme.colors.textPrimary
            }
            QuranText {
                id: meaningsNote
                objectName: "freeRecitationMeaningsNote"
                width: parent.width
                visible: text.length > 0
                text: root.model ? root.model.wordMeaningsNote : ""
                size: 12
                color: Theme.colors.textSecondary
                wrapMode: Text.WordWrap
            }
        }
        AppSwitch {
            id: meanings
            objectName: "freeRecitationMeaningsSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: root.model ? root.model.showWordMeanings : true
            Accessible.name: "Word-by-word meaning"
            Connections {
                target: meanings
                function onChanged(value) { root.model.showWordMeanings = value }
            }
        }
    }
    Item {
        width: root.width - 40
        height: 32
        QuranText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Arabic size"
            size: 15
            color: Theme.colors.textPrimary
        }
        QuranText {
            objectName: "freeRecitationSizeLabel"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.model ? Math.round(root.model.arabicFontSize) : ""
            size: 15
            weight: 700
            color: Theme.colors.primary
        }
    }
    Slider {
        id: slider
        objectName: "freeRecitationSizeSlider"
        width: root.width - 40
        from: root.model ? root.model.minFontSize : 22
        to: root.model ? root.model.maxFontSize : 42
        stepSize: root.model ? root.model.fontSizeStep : 2
        snapMode: Slider.SnapAlways
        value: root.model ? root.model.arabicFontSize : 31
        onMoved: root.model.arabicFontSize = value
        background: Item {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - 2
            width: slider.availableWidth
            height: 4
            Rectangle {
                anchors.fill: parent
                radius: 2
                color: Qt.alpha(Theme.colors.primary, 0.2)
            }
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: Theme.colors.primary
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 20
            height: 20
            radius: 10
            color: Theme.colors.primary
        }
    }
}
