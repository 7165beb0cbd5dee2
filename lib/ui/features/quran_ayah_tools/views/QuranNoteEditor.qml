import QtQuick
import QtQuick.Controls
import Miqvera

// "My note" on one ayah: the field over the existing note, Delete (only
// over an existing note), Cancel and Save. Lifted above the on-screen
// keyboard while it is up.
Rectangle {
    id: root
    objectName: "quranNoteEditor"

    property string existingNote
    property string verseKey
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    implicitHeight: content.y + content.implicitHeight + Math.max(PhoneSystem.safeBottom, keyboardHeight) + 16
    radius: 28
    color: Theme.colors.backgroundCard

    QuranNoteEditorModel {
        id: editor
        existingNote: root.existingNote
        verseKey: root.verseKey
        onCloseWith: (answer) => PhoneNavigator.closeModalOf(root, answer)
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.radius
        color: parent.color
    }
    Rectangle {
        // The drag handle.
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 36
        height: 4
        radius: 2
        color: Qt.alpha(Theme.colors.textSecondary, 0.4)
    }
    Column {
        id: content
        x: 20
        y: 28
        width: parent.width - 40
        spacing: 14

        Item {
            width: parent.width
            height: 28
            QuranText {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "My note"
                size: 17
                weight: 600
                color: Theme.colors.textPrimary
            }
            Rectangle {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: keyText.implicitWidth + 20
                height: 24
                radius: 12
                color: root.palette.tint
                QuranText {
                    id: keyText
                    objectName: "quranNoteVerseKey"
                    anchors.centerIn: parent
                    text: editor.verseKey
                    size: 10
                    weight: 600
                    color: root.palette.accent
                }
            }
        }

        Rectangle {
            width: parent.width
            // 4 lines at least, 7 at most; beyond that the field scrolls.
            height: Math.max(4 * 21, Math.min(7 * 21, field.implicitHeight - field.topPadding - field.bottomPadding))
                    + field.topPadding + field.bottomPadding
            radius: 16
            color: Theme.colors.background
            border.width: 1
            border.color: field.activeFocus ? Theme.colors.primary : root.palette.border
            Flickable {
                id: fieldScroll
                anchors.fill: parent
                contentHeight: field.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                TextArea.flickable: TextArea {
                    id: field
                    objectName: "quran-note-field"
                    text: root.existingNote
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    inputMethodHints: Qt.ImhMultiLine
                    font.family: AppFonts.poppins
                    font.pixelSize: 13 * QuranKit.textScale
                    color: Theme.colors.textPrimary
                    placeholderText: editor.hint
                    placeholderTextColor: Theme.colors.textTertiary
                    selectionColor: Qt.alpha(Theme.colors.primary, 0.3)
                    leftPadding: 14
                    rightPadding: 14
                    topPadding: 12
                    bottomPadding: 12
                    background: null
                    Component.onCompleted: forceActiveFocus()
                }
            }
        }

        Item {
            width: parent.width
            height: 44
            Item {
                objectName: "delete-quran-note"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: editor.canDelete
                width: deleteRow.implicitWidth + 16
                height: 40
                Accessible.role: Accessible.Button
                Accessible.name: "Delete"
                Accessible.onPressAction: editor.remove()
                Row {
                    id: deleteRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "delete_outline_rounded"
                        size: 18
                        color: Theme.colors.error
                    }
                    QuranText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Delete"
                        size: 13
                        weight: 600
                        color: Theme.colors.error
                    }
                }
                TapHandler {
                    // Held from the press on, so that the page under the sheet never sees it.
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: editor.remove()
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Item {
                    objectName: "cancel-quran-note"
                    width: cancelText.implicitWidth + 24
                    height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: "Cancel"
                    Accessible.onPressAction: PhoneNavigator.closeModalOf(root)
                    QuranText {
                        id: cancelText
                        anchors.centerIn: parent
                        text: "Cancel"
                        size: 13
                        weight: 600
                        color: Theme.colors.textSecondary
                    }
                    TapHandler {
                        // Held from the press on, so that the page under the sheet never sees it.
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: PhoneNavigator.closeModalOf(root)
                    }
                }
                Rectangle {
                    objectName: "save-quran-note"
                    width: saveText.implicitWidth + 36
                    height: 40
                    radius: 20
                    color: Theme.colors.primary
                    Accessible.role: Accessible.Button
                    Accessible.name: "Save"
                    Accessible.onPressAction: editor.save(field.text)
                    QuranText {
                        id: saveText
                        anchors.centerIn: parent
                        text: "Save"
                        size: 13
                        weight: 600
                        color: root.palette.onPrimary
                    }
                    TapHandler {
                        // Held from the press on, so that the page under the sheet never sees it.
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: editor.save(field.text)
                    }
                }
            }
        }
    }
}
