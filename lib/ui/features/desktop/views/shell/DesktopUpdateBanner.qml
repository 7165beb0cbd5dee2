import QtQuick
import QtQuick.Layouts
import Miqvera

// The notice of a newer release: download it, or dismiss the notice.
DesktopCard {
    id: root
    objectName: "updateBanner"

    property string text
    signal download()
    signal dismiss()

    leftPadding: 16
    topPadding: 8
    rightPadding: 8
    bottomPadding: 8
    radius: 14
    color: Theme.desktopPalette.highlightSoft
    borderColor: Qt.rgba(Theme.desktopPalette.highlight.r, Theme.desktopPalette.highlight.g,
                         Theme.desktopPalette.highlight.b, 0.45)
    implicitHeight: row.implicitHeight + topPadding + bottomPadding

    RowLayout {
        id: row
        width: root.width - root.leftPadding - root.rightPadding
        spacing: 0
        GlyphIcon { glyph: "sparkle"; duotone: true; size: 18; color: Theme.desktopPalette.highlight }
        Item { implicitWidth: 10 }
        DesktopElidedText {
            objectName: "updateText"
            Layout.fillWidth: true
            text: root.text
            style: DesktopType.sans(13, 500)
            color: Theme.desktopPalette.text
            elide: Text.ElideRight
        }
        DesktopButton {
            objectName: "downloadButton"
            label: "Download from Miqvera"
            size: AppButtonSize.Small
            highlighted: true
            onPressed: root.download()
        }
        Item {
            objectName: "dismissUpdate"
            implicitWidth: 32
            implicitHeight: 32
            GlyphIcon { anchors.centerIn: parent; glyph: "x"; size: 16; color: Theme.desktopPalette.text2 }
            DesktopPressable {
                radius: 16
                Accessible.name: "Dismiss update notice"
                onActivated: root.dismiss()
            }
        }
    }
}
