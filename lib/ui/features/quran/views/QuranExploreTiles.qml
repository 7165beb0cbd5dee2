import QtQuick
import Miqvera

// Two tiles side by side: free recitation and the study reference.
Row {
    id: root

    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)
    signal freeRecitationRequested()
    signal studyRequested()

    spacing: 12
    // Both tiles as tall as the taller one's words need.
    readonly property real tileHeight: Math.max(132, freeRecitationTile.needed, studyTile.needed)

    component Tile: Rectangle {
        id: tile
        property string icon
        property string title
        property string subtitle
        signal tapped()

        readonly property real needed: words.implicitHeight + 32

        width: (root.width - root.spacing) / 2
        height: root.tileHeight
        radius: 20
        color: Theme.colors.backgroundCard
        border.width: 1
        border.color: root.palette.border
        Accessible.role: Accessible.Button
        Accessible.name: title

        Column {
            id: words
            x: 16
            y: 16
            width: tile.width - 32
            spacing: 8
            Rectangle {
                width: 36
                height: 36
                radius: 12
                color: root.palette.tint
                AppIcon {
                    anchors.centerIn: parent
                    name: tile.icon
                    size: 20
                    color: root.palette.accent
                }
            }
            QuranText {
                width: parent.width
                text: tile.title
                size: 14
                lineHeight: 20
                weight: 600
                color: Theme.colors.textPrimary
                wrapMode: Text.Wrap
            }
            QuranText {
                width: parent.width
                text: tile.subtitle
                size: 11
                lineHeight: 16
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Theme.colors.textPrimary
            opacity: tileTap.pressed ? 0.06 : 0
        }
        TapHandler {
            id: tileTap
            onTapped: tile.tapped()
        }
    }

    Tile {
        id: freeRecitationTile
        objectName: "quranFreeRecitationTile"
        icon: "menu_book_rounded"
        title: "Free recitation"
        subtitle: "Read without a goal or streak"
        onTapped: root.freeRecitationRequested()
    }
    Tile {
        id: studyTile
        objectName: "quranStudyTile"
        icon: "school_rounded"
        title: "Topics & Tajweed"
        subtitle: "Study themes and recitation rules"
        onTapped: root.studyRequested()
    }
}
