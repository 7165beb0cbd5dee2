import QtQuick
import QtQuick.Controls
import Miqvera

// The reader's tafsir sheet: the shown ayah's Arabic, translation, tafsir
// and the reader's note on it, paged through the chapter without moving the
// reader, with the source chip that opens "Select Tafsir". It opens at 75 %
// of the window and its top can be dragged between 40 % and 95 %.
Rectangle {
    id: sheet
    objectName: "quranReaderTafsirSheet"

    property var request
    readonly property alias model: tafsir
    readonly property color primary: Theme.colors.primary
    readonly property color faint: Theme.dark ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(0, 0, 0, 0.12)
    property real fraction: 0.75

    implicitHeight: Window.height * fraction
    radius: 24
    color: Theme.dark ? "#0D0D0D" : "white"

    TafsirSheetModel {
        id: tafsir
        request: sheet.request
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.radius
        color: parent.color
    }

    Item {
        id: top
        width: parent.width
        height: header.y + header.height + 12

        DragHandler {
            target: null
            xAxis.enabled: false
            property real startFraction: sheet.fraction
            onActiveChanged: if (active) startFraction = sheet.fraction
            onTranslationChanged: if (active) sheet.fraction = Math.max(0.4, Math.min(0.95,
                                      startFraction - translation.y / Math.max(1, sheet.Window.height)))
        }
        Rectangle {
            // The handle bar.
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 40
            height: 4
            radius: 2
            color: Qt.alpha(Theme.colors.textSecondary, 0.4)
        }
        Item {
            id: header
            x: 20
            y: 24
            width: parent.width - 40
            height: 44
            Column {
                anchors.left: parent.left
                anchors.right: chip.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                QuranText {
                    width: parent.width
                    text: "Tafsir"
                    size: 18
                    weight: 700
                    color: Theme.colors.textPrimary
                }
                QuranText {
                    objectName: "quranTafsirVerseKey"
                    width: parent.width
                    text: tafsir.verseKey
                    size: 12
                    weight: 500
                    color: sheet.primary
                }
            }
            Rectangle {
                id: chip
                objectName: "quranTafsirSourceButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                // From the title's own width: the row's would wait on the chip's.
                width: Math.min(chipTitle.implicitWidth + 2 + 18 + 24, header.width * 0.6)
                height: 34
                radius: 12
                color: Qt.alpha(sheet.primary, 0.1)
                Accessible.role: Accessible.Button
                Accessible.name: tafsir.sourceTitle
                Accessible.onPressAction: tafsir.chooseSource()
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 2
                    QuranText {
                        id: chipTitle
                        objectName: "quranTafsirSourceTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: chip.width - 24 - 20
                        text: tafsir.sourceTitle
                        size: 12
                        weight: 600
                        color: sheet.primary
                    }
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "keyboard_arrow_down_rounded"
                        size: 18
                        color: sheet.primary
                    }
                }
                MouseArea {
                    // Takes the press, so the sheet's drag never sees it.
                    anchors.fill: parent
                    onClicked: tafsir.chooseSource()
                }
            }
        }
    }
    Rectangle {
        id: divider
        anchors.top: top.bottom
        width: parent.width
        height: 1
        color: Qt.alpha(Theme.colors.textSecondary, 0.15)
    }

    Flickable {
        id: body
        objectName: "quranTafsirBody"
        anchors.top: divider.bottom
        anchors.bottom: bottomBar.top
        width: parent.width
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 20
            y: 16
            width: body.width - 40
            spacing: 16

            Rectangle {
                width: parent.width
                height: arabic.implicitHeight + 32
                radius: 16
                color: Theme.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.alpha(sheet.primary, 0.04)
                border.width: 1
                border.color: Qt.alpha(sheet.primary, 0.15)
                Text {
                    id: arabic
                    objectName: "quranTafsirArabic"
                    x: 16
                    y: 16
                    width: parent.width - 32
                    text: tafsir.arabicText
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    // Right-aligned as it stands: mirroring would flip it to the left.
                    horizontalAlignment: Text.AlignRight
                    font.family: AppFonts.quran
                    font.pixelSize: 22
                    // 2.2 times the type size, not the face's own (tall) line.
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(22 * 2.2)
                    color: Theme.dark ? "white" : Qt.rgba(0, 0, 0, 0.87)
                }
            }
            Text {
                objectName: "quranTafsirTranslation"
                width: parent.width
                text: tafsir.translation
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: AppFonts.poppins
                font.italic: true
                font.pixelSize: 14 * QuranKit.textScale
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.7
                color: Theme.colors.textSecondary
            }
            Rectangle {
                width: tagText.implicitWidth + 20
                height: 26
                radius: 8
                color: Qt.alpha(sheet.primary, 0.1)
                QuranText {
                    id: tagText
                    objectName: "quranTafsirSourceTag"
                    anchors.centerIn: parent
                    text: tafsir.sourceTitle
                    size: 12
                    weight: 600
                    color: sheet.primary
                }
            }
            Item {
                width: parent.width
                height: 48
                visible: tafsir.status === TafsirSheetModel.Loading
                AppSpinner {
                    objectName: "quranTafsirSpinner"
                    anchors.centerIn: parent
                    size: 28
                    strokeWidth: 2
                    color: sheet.primary
                }
            }
            TextEdit {
                objectName: "quranTafsirText"
                width: parent.width
                visible: tafsir.status !== TafsirSheetModel.Loading
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: tafsir.tafsirText
                font.family: AppFonts.poppins
                font.pixelSize: 15 * QuranKit.textScale
                color: Theme.colors.textPrimary
                selectionColor: Qt.alpha(sheet.primary, 0.3)
                selectedTextColor: Theme.colors.textPrimary
            }
            Column {
                objectName: "quranTafsirNote"
                width: parent.width
                spacing: 8
                visible: tafsir.hasNote
                Row {
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "sticky_note_2_rounded"
                        size: 16
                        color: sheet.primary
                    }
                    QuranText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "My Note"
                        size: 13
                        weight: 600
                        color: sheet.primary
                    }
                }
                Rectangle {
                    width: parent.width
                    height: noteText.implicitHeight + 24
                    radius: 12
                    color: Qt.alpha(sheet.primary, 0.08)
                    border.width: 1
                    border.color: Qt.alpha(sheet.primary, 0.2)
                    QuranText {
                        id: noteText
                        objectName: "quranTafsirNoteText"
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: tafsir.note
                        size: 14
                        wrapMode: Text.WordWrap
                        elide: Text.ElideNone
                        color: Theme.colors.textPrimary
                    }
                }
            }
        }
    }

    Item {
        id: bottomBar
        anchors.bottom: parent.bottom
        anchors.bottomMargin: PhoneSystem.safeBottom + 8
        x: 12
        width: parent.width - 24
        height: 48
        Item {
            objectName: "quranTafsirPrevious"
            readonly property bool hasAction: tafsir.canPrevious
            anchors.left: parent.left
            width: 48
            height: 48
            Accessible.role: Accessible.Button
            Accessible.name: "Previous ayah"
            AppIcon {
                anchors.centerIn: parent
                name: "chevron_left_rounded"
                size: 28
                color: tafsir.canPrevious ? sheet.primary : sheet.faint
            }
            TapHandler {
                // Held from the press on, so that the reader under the sheet never sees it.
                gesturePolicy: TapHandler.ReleaseWithinBounds
                enabled: tafsir.canPrevious
                onTapped: tafsir.previous()
            }
        }
        QuranText {
            objectName: "quranTafsirPosition"
            anchors.centerIn: parent
            text: tafsir.positionLabel
            size: 14
            weight: 600
            color: sheet.primary
        }
        Item {
            objectName: "quranTafsirNext"
            readonly property bool hasAction: tafsir.canNext
            anchors.right: parent.right
            width: 48
            height: 48
            Accessible.role: Accessible.Button
            Accessible.name: "Next ayah"
            AppIcon {
                anchors.centerIn: parent
                name: "chevron_right_rounded"
                size: 28
                color: tafsir.canNext ? sheet.primary : sheet.faint
            }
            TapHandler {
                // Held from the press on, so that the reader under the sheet never sees it.
                gesturePolicy: TapHandler.ReleaseWithinBounds
                enabled: tafsir.canNext
                onTapped: tafsir.next()
            }
        }
    }
}
