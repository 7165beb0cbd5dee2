import QtQuick
import QtQuick.Controls
import Miqvera

// A labelled text field of the tasbih dialogs with its validation message
// under it. The owner keeps the text: edits go out through edited.
Column {
    id: root

    property string label
    property string hint
    property string text
    property string error
    property bool numeric: false
    property bool twoLines: false
    readonly property Item input: field
    signal edited(string text)

    spacing: 4

    AppText {
        text: root.label
        style: AppTypography.base(600, 13)
        color: Theme.colors.textSecondary
    }
    TextArea {
        id: field
        objectName: root.objectName + "Input"
        width: root.width
        text: root.text
        placeholderText: root.hint
        wrapMode: root.twoLines ? TextEdit.Wrap : TextEdit.NoWrap
        inputMethodHints: root.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        color: Theme.colors.textPrimary
        placeholderTextColor: Theme.colors.textTertiary
        font.pixelSize: 15
        padding: 12
        background: Rectangle {
            radius: 12
            color: Qt.alpha(Theme.colors.textPrimary, 0.04)
            border.width: 1
            border.color: root.error.length > 0 ? Theme.colors.error
                                               : field.activeFocus ? Theme.colors.primary
                                                                   : Qt.alpha(Theme.colors.textPrimary, 0.15)
        }
        // One line unless two are allowed: Return moves on instead.
        Keys.onReturnPressed: (event) => event.accepted = !root.twoLines || field.lineCount >= 2
        onTextChanged: if (text !== root.text) root.edited(text)
    }
    AppText {
        objectName: root.objectName + "Error"
        visible: root.error.length > 0
        width: root.width
        wrapMode: Text.Wrap
        text: root.error
        style: AppTypography.bodySmall
        color: Theme.colors.error
    }
}
