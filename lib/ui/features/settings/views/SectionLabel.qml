import QtQuick
import Miqvera

// The heading of a section on the settings-type screens: the English word,
// then its Arabic counterpart, fainter, 8 after it.
Row {
    id: root

    property string label
    property string arabic

    spacing: 8

    AppText {
        objectName: "sectionLabel"
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        style: AppTypography.base(600, 16)
        color: Theme.colors.textPrimary
    }
    AppText {
        objectName: "sectionArabic"
        anchors.verticalCenter: parent.verticalCenter
        text: root.arabic
        style: AppArabicTypography.header(600, 14)
        fitsFace: true
        // Tertiary at its own strength: any fainter and it no longer reads.
        color: Theme.colors.textTertiary
    }
}
