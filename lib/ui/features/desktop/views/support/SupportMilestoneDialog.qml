import QtQuick
import Miqvera

// The thank-you on a milestone of days with the application. It closes
// with true for "Support development" and false for "Remember us in your
// duas"; a click outside closes it with nothing.
Item {
    id: root
    objectName: "supportMilestoneDialog"

    // Whole days since installation, not the milestone that was reached.
    property int days: 0
    signal closeDialog(var result)

    readonly property var pal: Theme.desktopPalette

    implicitWidth: 440
    implicitHeight: card.implicitHeight

    DesktopCard {
        id: card
        width: root.width
        height: root.height
        implicitHeight: column.implicitHeight + topPadding + bottomPadding
        padding: 28
        borderWidth: 1

        Column {
            id: column
            width: parent.width
            spacing: 10

            GlyphIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "sparkle"
                size: 32
                duotone: true
                color: root.pal.highlight
            }
            AppText {
                objectName: "milestoneDays"
                anchors.horizontalCenter: parent.horizontalCenter
                text: String(root.days)
                style: DesktopType.numeral(66)
                color: root.pal.text
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "DAYS WITH MIQVERA"
                style: DesktopType.eyebrow()
                color: root.pal.text3
            }
            Item { width: 1; height: 6 }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "May Allah keep you steadfast."
                style: DesktopType.serif(28)
                color: root.pal.text
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Every prayer is another moment to return. Thank you for letting Miqvera be part of your day."
                style: DesktopType.sans(14)
                color: root.pal.text2
            }
            Item { width: 1; height: 8 }
            DesktopButton {
                objectName: "milestoneSupport"
                anchors.horizontalCenter: parent.horizontalCenter
                variant: AppButtonVariant.Primary
                size: AppButtonSize.Medium
                highlighted: true
                label: "Support development"
                onPressed: root.closeDialog(true)
            }
            DesktopButton {
                objectName: "milestoneRemember"
                anchors.horizontalCenter: parent.horizontalCenter
                variant: AppButtonVariant.Text
                size: AppButtonSize.Medium
                label: "Remember us in your duas"
                onPressed: root.closeDialog(false)
            }
        }
    }
}
