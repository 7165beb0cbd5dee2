import QtQuick
import QtQuick.Layouts
import Miqvera

// Today's Hijri date in the sidebar; nothing until the day has one.
Item {
    id: root
    objectName: "hijriCard"

    property ShellModel model
    readonly property var palette: Theme.desktopPalette

    implicitHeight: model && model.hasHijri ? card.implicitHeight : 0
    visible: model && model.hasHijri

    DesktopCard {
        id: card
        width: root.width
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
        radius: 14
        implicitHeight: column.implicitHeight + topPadding + bottomPadding

        ColumnLayout {
            id: column
            width: card.width - card.leftPadding - card.rightPadding
            spacing: 0
            RowLayout {
                spacing: 6
                GlyphIcon { glyph: "moon-stars"; duotone: true; size: 14; color: root.palette.highlight }
                AppText { text: "HIJRI DATE"; style: DesktopType.eyebrow(9.5); color: root.palette.text3 }
            }
            // Every line wraps rather than cut: the card grows with the text size.
            RowLayout {
                Layout.topMargin: 8
                Layout.fillWidth: true
                spacing: 10
                AppText {
                    objectName: "hijriDay"
                    text: root.model ? root.model.hijriDay : ""
                    style: DesktopType.numeral(38)
                    color: root.palette.text
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    AppText {
                        objectName: "hijriMonth"
                        Layout.fillWidth: true
                        text: root.model ? root.model.hijriMonthName : ""
                        style: DesktopType.serif(19)
                        color: root.palette.text
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        objectName: "hijriYearLine"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: root.model ? root.model.hijriYearLine : ""
                        style: DesktopType.sans(11, 500)
                        color: root.palette.text3
                    }
                }
            }
            AppText {
                objectName: "hijriArabic"
                Layout.topMargin: 6
                Layout.fillWidth: true
                visible: text.length > 0
                wrapMode: Text.Wrap
                text: root.model ? root.model.hijriArabicLine : ""
                style: DesktopType.arabicDate(15)
                color: root.palette.text2
            }
        }
    }
}
