import QtQuick
import QtQuick.Controls
import Miqvera

// The ayah tools' tafsir sheet: the shown ayah's Arabic, translation,
// tafsir and note, stepped through the caller's ayahs, with the source
// picker behind the title button. It opens at 78 % of the window and its
// top can be dragged between 45 % and 95 %.
Rectangle {
    id: sheet
    objectName: "quranAyahTafsirSheet"

    property var request
    readonly property alias model: tafsir
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    property real fraction: 0.78

    implicitHeight: Window.height * fraction
    radius: 26
    color: Theme.colors.background

    TafsirSheetModel {
        id: tafsir
        request: sheet.request
    }

    // Square corners at the bottom edge.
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
            id: resize
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            property real startFraction: sheet.fraction
            onActiveChanged: if (active) startFraction = sheet.fraction
            onTranslationChanged: if (active) sheet.fraction = Math.max(0.45, Math.min(0.95,
                                      startFraction - translation.y / Math.max(1, sheet.Window.height)))
        }
        Rectangle {
            // The grab handle.
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 42
            height: 4
            radius: 2
            color: sheet.palette.border
        }
        Item {
            id: header
            x: 20
            y: 24
            width: parent.width - 40
            height: 44
            Column {
                anchors.left: parent.left
                anchors.right: sourceButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                QuranText {
                    width: parent.width
                    text: "Tafsir"
                    size: 18
                    weight: 600
                    color: Theme.colors.textPrimary
                }
                QuranText {
                    objectName: "quranTafsirVerseKey"
                    width: parent.width
                    text: tafsir.verseKey
                    size: 10
                    color: sheet.palette.accent
                }
            }
            Item {
                id: sourceButton
                objectName: "quranTafsirSourceButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                // From the title's own width: the row's would wait on the button's.
                width: Math.min(sourceTitle.implicitWidth + 2 + 18 + 16, header.width * 0.6)
                height: 40
                Accessible.role: Accessible.Button
                Accessible.name: tafsir.sourceTitle
                Accessible.onPressAction: tafsir.chooseSource()
                Row {
                    anchors.centerIn: parent
                    spacing: 2
                    QuranText {
                        id: sourceTitle
                        objectName: "quranTafsirSourceTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: sourceButton.width - 16 - 20
                        text: tafsir.sourceTitle
                        size: 13
                        weight: 600
                        color: Theme.colors.primary
                    }
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "expand_more_rounded"
                        size: 18
                        color: Theme.colors.primary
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
        color: sheet.palette.border
    }

    Flickable {
        id: body
        objectName: "quranTafsirBody"
        anchors.top: divider.bottom
        anchors.bottom: bottomRow.top
        width: parent.width
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 20
            y: 16
            width: body.width - 40
            spacing: 14

            Rectangle {
                width: parent.width
                height: arabic.implicitHeight + 32
                radius: 18
                color: Theme.colors.backgroundCard
                border.width: 1
                border.color: sheet.palette.border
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
                    font.pixelSize: 26
                    // 1.7 times the type size, not the face's own (tall) line.
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(26 * 1.7)
                    color: Theme.colors.textPrimary
                }
            }
            QuranText {
                objectName: "quranTafsirTranslation"
                width: parent.width
                text: tafsir.translation
                size: 12
                lineHeight: 20
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
                color: Theme.colors.textSecondary
            }
            Row {
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "cloud_outlined"
                    size: 15
                    color: Theme.colors.textTertiary
                }
                QuranText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Tafsir requires an internet connection"
                    size: 10
                    color: Theme.colors.textTertiary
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
                    strokeWidth: 3
                    color: Theme.colors.primary
                }
            }
            Column {
                objectName: "quranTafsirFailure"
                width: parent.width
                spacing: 4
                visible: tafsir.status === TafsirSheetModel.Failed
                QuranText {
                    objectName: "quranTafsirFailureText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: tafsir.failureText
                    size: 12
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    color: Theme.colors.textSecondary
                }
                Item {
                    objectName: "quranTafsirRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: retryRow.implicitWidth + 24
                    height: 40
                    visible: tafsir.canRetry
                    Accessible.role: Accessible.Button
                    Accessible.name: "Try again"
                    Accessible.onPressAction: tafsir.retry()
                    Row {
                        id: retryRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "refresh_rounded"
                            size: 18
                            color: Theme.colors.primary
                        }
                        QuranText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Try again"
                            size: 13
                            weight: 600
                            color: Theme.colors.primary
                        }
                    }
                    TapHandler {
                        // Held from the press on, so that the page under the sheet never sees it.
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: tafsir.retry()
                    }
                }
            }
            TextEdit {
                objectName: "quranTafsirText"
                width: parent.width
                visible: tafsir.status === TafsirSheetModel.Loaded
                readOnly: true
                selectByMouse: true
                persistentSelection: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: tafsir.tafsirText
                font.family: AppFonts.poppins
                font.pixelSize: 14 * QuranKit.textScale
                color: Theme.colors.textPrimary
                selectionColor: Qt.alpha(Theme.colors.primary, 0.3)
                selectedTextColor: Theme.colors.textPrimary
            }
            Rectangle {
                objectName: "quranTafsirNote"
                width: parent.width
                height: noteColumn.implicitHeight + 28
                radius: 16
                color: sheet.palette.tint
                visible: tafsir.hasNote
                Column {
                    id: noteColumn
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 6
                    QuranText {
                        text: "MY NOTE"
                        size: 10
                        weight: 600
                        color: sheet.palette.accent
                    }
                    QuranText {
                        objectName: "quranTafsirNoteText"
                        width: parent.width
                        text: tafsir.note
                        size: 12
                        lineHeight: 20
                        wrapMode: Text.WordWrap
                        elide: Text.ElideNone
                        color: Theme.colors.textPrimary
                    }
                }
            }
        }
    }

    Item {
        id: bottomRow
        anchors.bottom: parent.bottom
        anchors.bottomMargin: PhoneSystem.safeBottom + 8
        x: 12
        width: parent.width - 24
        height: 48
        QuranIconButton {
            objectName: "quranTafsirPrevious"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon: "back"
            tooltip: "Previous ayah"
            iconColor: Theme.colors.textPrimary
            action: tafsir.canPrevious ? () => tafsir.previous() : null
        }
        QuranText {
            objectName: "quranTafsirPosition"
            anchors.centerIn: parent
            text: tafsir.positionLabel
            size: 11
            color: Theme.colors.textSecondary
        }
        QuranIconButton {
            objectName: "quranTafsirNext"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "next"
            tooltip: "Next ayah"
            iconColor: Theme.colors.textPrimary
            action: tafsir.canNext ? () => tafsir.next() : null
        }
    }
}
