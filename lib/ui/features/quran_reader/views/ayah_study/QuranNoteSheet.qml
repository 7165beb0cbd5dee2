import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// The note on one ayah: "My Note" with the verse key, the field, and
// "Delete" (only for a note that exists), "Cancel" and "Save". The sheet's
// model says when to close; a failed write keeps it open with its message.
Item {
    id: root
    objectName: "quranNoteSheet"

    property AyahNoteSheet sheet

    implicitHeight: card.height + 12 + PhoneSystem.safeBottom

    Connections {
        target: root.sheet
        function onCloseRequested() { PhoneNavigator.closeModalOf(root) }
    }

    Rectangle {
        id: card
        objectName: "quranNoteCard"
        x: 12
        width: parent.width - 24
        height: column.height + 40
        radius: 24
        color: Theme.dark ? "#1A1A1A" : "white"

        Column {
            id: column
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 14

            Item {
                width: parent.width
                height: 28
                QuranText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "My Note"
                    size: 16
                    weight: 700
                    color: Theme.colors.textPrimary
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: keyLabel.implicitWidth + 20
                    height: 24
                    radius: height / 2
                    color: Qt.alpha(Theme.colors.primary, 0.1)
                    QuranText {
                        id: keyLabel
                        objectName: "quranNoteVerseKey"
                        anchors.centerIn: parent
                        text: root.sheet ? root.sheet.verseKey : ""
                        size: 11
                        weight: 600
                        color: Theme.colors.primary
                    }
                }
            }
            Controls.TextArea {
                id: field
                objectName: "quranNoteField"
                width: parent.width
                height: 5 * 20 + topPadding + bottomPadding
                text: root.sheet ? root.sheet.initialText : ""
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                focus: true
                placeholderText: root.sheet ? root.sheet.hint : ""
                placeholderTextColor: Theme.colors.textTertiary
                color: Theme.colors.textPrimary
                font.family: AppTypography.bodyMedium.font.family
                font.pixelSize: 14
                padding: 14
                inputMethodHints: Qt.ImhMultiLine
                background: Rectangle {
                    radius: 16
                    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.05) : "#FAFAFA"
                }
                Component.onCompleted: forceActiveFocus()
            }
            QuranText {
                objectName: "quranNoteError"
                width: parent.width
                visible: text.length > 0
                text: root.sheet ? root.sheet.errorText : ""
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
                size: 12
                weight: 500
                color: Theme.colors.error
            }
            Item {
                width: parent.width
                height: 44
                Row {
                    objectName: "quranNoteDelete"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.sheet ? root.sheet.canDelete : false
                    spacing: 4
                    Accessible.role: Accessible.Button
                    Accessible.name: "Delete"
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "delete"
                        size: 16
                        color: "#E53935"
                    }
                    QuranText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Delete"
                        size: 13
                        weight: 600
                        color: "#E53935"
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root.sheet.remove()
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Item {
                        objectName: "quranNoteCancel"
                        width: cancelLabel.implicitWidth + 24
                        height: 40
                        Accessible.role: Accessible.Button
                        Accessible.name: "Cancel"
                        QuranText {
                            id: cancelLabel
                            anchors.centerIn: parent
                            text: "Cancel"
                            size: 13
                            weight: 600
                            color: Theme.colors.textSecondary
                        }
                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: root.sheet.cancel()
                        }
                    }
                    Rectangle {
                        objectName: "quranNoteSave"
                        width: saveLabel.implicitWidth + 36
                        height: 40
                        radius: height / 2
                        color: Theme.colors.primary
                        opacity: root.sheet && root.sheet.busy ? 0.7 : 1
                        Accessible.role: Accessible.Button
                        Accessible.name: "Save"
                        QuranText {
                            id: saveLabel
                            anchors.centerIn: parent
                            text: "Save"
                            size: 13
                            weight: 600
                            color: Theme.colors.onPrimary
                        }
                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: root.sheet.save(field.text)
                        }
                    }
                }
            }
        }
    }
}
