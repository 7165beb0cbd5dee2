import QtQuick
import Miqvera

// The verse of the prayer window, or of remembrance during a rest period; a
// new verse cross-fades in.
Rectangle {
    id: root
    objectName: "homeAyahCard"

    property HomeScreenModel model
    readonly property color primary: Theme.colors.primary

    height: body.height + 40
    radius: 24
    border.width: 1
    border.color: Qt.rgba(primary.r, primary.g, primary.b, 0.14)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.10) }
        GradientStop { position: 1; color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.03) }
    }

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 14

        Row {
            spacing: 8
            AppIcon {
                name: "menu_book"
                size: 16
                color: root.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            HomeCaps {
                objectName: "homeAyahHeader"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.ayahHeader
                color: root.primary
            }
        }

        Column {
            id: verse
            width: parent.width
            spacing: 0
            Text {
                objectName: "homeAyahArabic"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.model.ayahArabic
                font.family: AppFonts.quran
                font.pixelSize: 24
                // 1.95 times the type size, not the face's own (tall) line.
                lineHeightMode: Text.FixedHeight
                lineHeight: 24 * 1.95
                color: Theme.colors.textPrimary
                LayoutMirroring.enabled: true
            }
            Item { width: 1; height: 14 }
            Text {
                objectName: "homeAyahEnglish"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.model.ayahEnglish
                font.family: AppFonts.poppins
                font.italic: true
                font.pixelSize: 13
                color: Theme.colors.textSecondary
            }
            Item { width: 1; height: 10 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.model.ayahLabel
                font.family: AppFonts.poppins
                font.pixelSize: 12
                color: Theme.colors.textTertiary
            }
            Item { width: 1; height: 14; visible: root.model.resting }
            Text {
                visible: root.model.resting
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Dhikr stays fully open when salah doesn't."
                font.family: AppFonts.poppins
                font.italic: true
                font.pixelSize: 12
                color: Theme.colors.textSecondary
            }

            property string key: root.model.skyState + "/" + root.model.resting
            onKeyChanged: fadeIn.restart()
            NumberAnimation on opacity {
                id: fadeIn
                from: 0
                to: 1
                duration: 450
                running: false
            }
        }
    }
}
