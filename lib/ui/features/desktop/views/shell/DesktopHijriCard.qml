import QtQuick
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
        implicitHeight: column.height + topPadding + bottomPadding

        // Placed by bindings, in whole pixels as row and column layouts
        // placed them: each row's items centred on its height, the texts as
        // high as their lines rounded up. Every line wraps rather than cut:
        // the card grows with the text size.
        Item {
            id: column
            readonly property real eyebrowHeight: Math.max(14, eyebrow.height)
            readonly property real dayY: eyebrowHeight + 8
            readonly property real dayHeight: Math.max(hijriDay.height, hijriMonth.height + hijriYearLine.height)
            readonly property real monthY: dayY + Math.round((dayHeight - hijriMonth.height - hijriYearLine.height) / 2)

            width: card.width - card.leftPadding - card.rightPadding
            height: dayY + dayHeight + (hijriArabic.visible ? 6 + hijriArabic.height : 0)

            GlyphIcon {
                y: Math.round((column.eyebrowHeight - height) / 2)
                glyph: "moon-stars"
                duotone: true
                size: 14
                color: root.palette.highlight
            }
            AppText {
                id: eyebrow
                x: 14 + 6
                y: Math.round((column.eyebrowHeight - height) / 2)
                width: Math.ceil(implicitWidth)
                height: Math.ceil(implicitHeight)
                text: "HIJRI DATE"
                style: DesktopType.eyebrow(9.5)
                color: root.palette.text3
            }
            AppText {
                id: hijriDay
                objectName: "hijriDay"
                y: column.dayY + Math.round((column.dayHeight - height) / 2)
                width: Math.ceil(implicitWidth)
                height: Math.ceil(implicitHeight)
                text: root.model ? root.model.hijriDay : ""
                style: DesktopType.numeral(38)
                color: root.palette.text
            }
            AppText {
                id: hijriMonth
                objectName: "hijriMonth"
                x: hijriDay.width + 10
                y: column.monthY
                width: Math.max(0, column.width - x)
                height: Math.ceil(implicitHeight)
                text: root.model ? root.model.hijriMonthName : ""
                style: DesktopType.serif(19)
                color: root.palette.text
                wrapMode: Text.Wrap
            }
            AppText {
                id: hijriYearLine
                objectName: "hijriYearLine"
                x: hijriMonth.x
                y: column.monthY + hijriMonth.height
                width: hijriMonth.width
                height: Math.ceil(implicitHeight)
                wrapMode: Text.Wrap
                text: root.model ? root.model.hijriYearLine : ""
                style: DesktopType.sans(11, 500)
                color: root.palette.text3
            }
            AppText {
                id: hijriArabic
                objectName: "hijriArabic"
                y: column.dayY + column.dayHeight + 6
                width: column.width
                height: Math.ceil(implicitHeight)
                visible: text.length > 0
                wrapMode: Text.Wrap
                text: root.model ? root.model.hijriArabicLine : ""
                style: DesktopType.arabicDate(15)
                color: root.palette.text2
            }
        }
    }
}
