import QtQuick
import Miqvera

// "Reading Options": the layout segments, word by word, the translation in
// use (which opens the picker) and the Arabic size; every change shows on
// the reader behind at once.
QuranReaderSheet {
    id: root
    objectName: "quranReadingOptionsSheet"

    property QuranReadingOptions options

    title: "Reading Options"

    Rectangle {
        // The layout segments.
        objectName: "quranModeToggle"
        width: parent.width
        height: 44
        radius: 12
        color: Qt.alpha(Theme.colors.textPrimary, 0.06)
        Row {
            anchors.fill: parent
            anchors.margins: 4
            Repeater {
                model: [{ label: "Reading", translation: false }, { label: "Translation", translation: true }]
                Rectangle {
                    id: segment
                    required property var modelData
                    readonly property bool selected: root.options && root.options.showTranslation === modelData.translation
                    objectName: "quranModeSegment" + modelData.label
                    width: (root.width - 48) / 2
                    height: 36
                    radius: 10
                    color: selected ? Theme.colors.primary : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    Accessible.checked: selected
                    QuranText {
                        anchors.centerIn: parent
                        text: segment.modelData.label
                        size: 14
                        weight: segment.selected ? 600 : 500
                        color: segment.selected ? Theme.colors.onPrimary : Theme.colors.textSecondary
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root.options.chooseMode(segment.modelData.translation)
                    }
                }
            }
        }
    }
    Item {
        width: parent.width
        height: wordNote.visible ? Math.max(64, wordNoteLabels.implicitHeight + 16) : 52
        Column {
            id: wordNoteLabels
            anchors.left: parent.left
            anchors.right: wordSwitch.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            QuranText {
                text: "Word-by-word"
                size: 15
                color: Theme.colors.textPrimary
            }
            QuranText {
                id: wordNote
                objectName: "quranWordByWordNote"
                width: parent.width
                visible: text.length > 0
                text: root.options ? root.options.wordByWordNote : ""
                size: 12
                color: Theme.colors.textSecondary
                wrapMode: Text.WordWrap
            }
        }
        AppSwitch {
            id: wordSwitch
            objectName: "quranWordByWordSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: root.options ? root.options.wordByWord : false
            Accessible.name: "Word-by-word"
            Connections {
                target: wordSwitch
                function onChanged(value) { root.options.setWordByWord(value) }
            }
        }
    }
    Item {
        width: parent.width
        height: 52
        QuranText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Translation"
            size: 15
            color: Theme.colors.textPrimary
        }
        QuranText {
            objectName: "quranTranslationButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width * 0.6)
            horizontalAlignment: Text.AlignRight
            text: root.options ? root.options.translationName : ""
            size: 14
            weight: 600
            color: Theme.colors.primary
            Accessible.role: Accessible.Button
            Accessible.name: text
            TapHandler {
                onTapped: {
                    const options = root.options
                    PhoneNavigator.closeModalOf(root)
                    options.openTranslations()
                }
            }
        }
    }
    Item {
        width: parent.width
        height: 52
        QuranText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Arabic font size"
            size: 15
            color: Theme.colors.textPrimary
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Repeater {
                model: [{ name: "quranFontDecrease", icon: "text_decrease", label: "Smaller Arabic text", step: -1 },
                        { name: "quranFontIncrease", icon: "text_increase", label: "Larger Arabic text", step: 1 }]
                Rectangle {
                    id: stepButton
                    required property var modelData
                    objectName: modelData.name
                    width: 40
                    height: 40
                    radius: 20
                    color: Qt.alpha(Theme.colors.primary, 0.12)
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    AppIcon {
                        anchors.centerIn: parent
                        name: stepButton.modelData.icon
                        size: 20
                        color: Theme.colors.primary
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: stepButton.modelData.step > 0 ? root.options.increaseFontSize()
                                                                : root.options.decreaseFontSize()
                    }
                }
            }
        }
    }
}
