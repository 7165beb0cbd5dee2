import QtQuick
import Miqvera

// One entry as a reader shows it: the grading, the title, Arabic,
// transliteration, the translation under its label, the narrator, the
// reference and the three collapsible sections, each only when the entry has
// it.
Column {
    id: root

    required property ReaderModel model
    required property var entry
    property color accent: Theme.colors.primary
    readonly property real size: model.fontSize

    spacing: 14

    Rectangle {
        objectName: "readerGrading"
        visible: root.model.showGrading && root.entry.grading.length > 0
        width: gradingRow.implicitWidth + 24
        height: gradingRow.implicitHeight + 10
        radius: height / 2
        color: Qt.alpha(root.accent, 0.12)
        Row {
            id: gradingRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "check_circle"
                size: 16
                color: root.accent
            }
            Text {
                objectName: "readerGradingText"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.entry.grading
                font.family: AppFonts.poppins
                font.weight: Font.DemiBold
                font.pixelSize: 12
                color: root.accent
            }
        }
    }
    Text {
        objectName: "readerTitle"
        visible: root.entry.title.length > 0
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: root.entry.title
        font.family: AppFonts.poppins
        font.italic: true
        font.pixelSize: root.size - 1
        color: Theme.colors.textSecondary
    }
    Text {
        objectName: "readerArabic"
        visible: root.model.showArabic && root.entry.arabic.length > 0
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: root.entry.arabic
        horizontalAlignment: Text.AlignRight
        font.family: AppFonts.quran
        font.pixelSize: root.size + 7
        lineHeight: 1.75
        color: Theme.colors.textPrimary
    }
    Text {
        objectName: "readerTransliteration"
        visible: root.entry.transliteration.length > 0
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: root.entry.transliteration
        font.family: "sans-serif"
        font.italic: true
        font.pixelSize: root.size - 2
        lineHeight: 1.55
        color: Qt.alpha(root.accent, 0.85)
    }
    Rectangle {
        width: parent.width
        height: 1
        color: Qt.alpha(Theme.colors.textTertiary, 0.2)
    }
    Column {
        visible: root.entry.showsTranslation
        width: parent.width
        spacing: 6
        Text {
            text: "TRANSLATION"
            font.family: AppFonts.poppins
            font.weight: Font.DemiBold
            font.pixelSize: 11
            font.letterSpacing: 1.4
            color: Theme.colors.textSecondary
        }
        Text {
            objectName: "readerTranslation"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.entry.translation
            font.family: AppFonts.poppins
            font.pixelSize: root.size
            lineHeight: 1.55
            color: Theme.colors.textPrimary
        }
    }
    Rectangle {
        objectName: "readerNarrator"
        visible: root.entry.narrator.length > 0
        width: parent.width
        height: narratorRow.height + 24
        radius: 16
        color: Qt.alpha(root.accent, 0.06)
        border.width: 1
        border.color: Qt.alpha(root.accent, 0.14)
        Row {
            id: narratorRow
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 12
            Rectangle {
                width: 36
                height: 36
                radius: 18
                color: Qt.alpha(root.accent, 0.14)
                AppIcon {
                    anchors.centerIn: parent
                    name: "person"
                    size: 20
                    color: root.accent
                }
            }
            Column {
                width: parent.width - 48
                spacing: 2
                Text {
                    text: "Narrated by"
                    font.family: AppFonts.poppins
                    font.weight: Font.DemiBold
                    font.pixelSize: 11
                    color: Theme.colors.textSecondary
                }
                Text {
                    objectName: "readerNarratorText"
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: root.entry.narrator
                    font.family: AppFonts.poppins
                    font.pixelSize: root.size - 2
                    color: Theme.colors.textPrimary
                }
            }
        }
    }
    Text {
        objectName: "readerReference"
        visible: root.entry.reference.length > 0
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: "Reference: " + root.entry.reference
        font.family: AppFonts.poppins
        font.pixelSize: 12
        color: Theme.colors.textSecondary
    }
    ExpandableContentSection {
        objectName: "hadithSection"
        visible: root.entry.hadithArabic.length > 0
        width: parent.width
        title: "HADITH (ARABIC)"
        content: root.entry.hadithArabic
        accentColor: root.accent
        textColor: Theme.colors.textPrimary
        fontSize: root.size - 2
        rightToLeft: true
        isArabic: true
    }
    ExpandableContentSection {
        objectName: "virtueSection"
        visible: root.entry.virtue.length > 0
        width: parent.width
        title: "VIRTUE"
        content: root.entry.virtue
        accentColor: root.accent
        textColor: Theme.colors.textSecondary
        fontSize: root.size - 2
    }
    ExpandableContentSection {
        objectName: "explanationSection"
        visible: root.entry.explanation.length > 0
        width: parent.width
        title: "EXPLANATION"
        content: root.entry.explanation
        accentColor: root.accent
        textColor: Theme.colors.textSecondary
        fontSize: root.size - 2
    }
}
