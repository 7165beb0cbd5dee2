import QtQuick
import Miqvera

// Every Quran kit component in its forms, for screenshots.
Rectangle {
    id: root
    objectName: "quranKitGallery"

    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)

    color: Theme.colors.background

    QuranWidth {
        anchors.fill: parent

        Column {
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 14

            QuranHeader {
                width: parent.width
                large: true
                title: "Al-Qur’an"
                subtitle: "A little, every day."
                backAction: () => {}
                trailing: QuranIconButton { icon: "bookmark"; tooltip: "Bookmarks"; action: () => {} }
            }
            QuranHeader {
                width: parent.width
                title: "Session complete"
                backAction: () => {}
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: ["back", "book", "bookmark", "check", "headphones", "leaf",
                            "more", "next", "play", "repeat", "search", "settings"]
                    delegate: QuranIconButton {
                        required property string modelData
                        required property int index
                        icon: modelData
                        tooltip: modelData
                        boxSize: 40
                        selected: index === 1
                        iconColor: index === 1 ? root.palette.accent : Theme.colors.textSecondary
                        background: index === 1 ? root.palette.tint : "transparent"
                        // The last is drawn without an action: faded.
                        action: index === 11 ? null : () => {}
                    }
                }
            }
            Row {
                spacing: 8
                QuranPill { label: "DAILY GOAL REACHED" }
                QuranPill { label: "In progress" }
                QuranPill { label: "Complete"; fill: Theme.colors.primary; textColor: root.palette.onPrimary }
            }
            Column {
                width: parent.width
                spacing: 8
                QuranProgressBar { width: parent.width; value: 0.35 }
                QuranProgressBar { width: parent.width; value: 1.7; color: root.palette.accent }
                QuranProgressBar { width: parent.width; value: -0.2 }
            }
            QuranModeTabs { width: parent.width; mushaf: false }
            QuranModeTabs { width: parent.width; mushaf: true }
            QuranMiniPlayer { width: parent.width; title: "Mishary Alafasy"; subtitle: "Ready to play" }
            QuranMiniPlayer { width: parent.width; title: "Mishary Alafasy"; subtitle: "Playing 2:255"; playing: true }
            QuranMiniPlayer { width: parent.width; title: "Mishary Alafasy"; subtitle: "Loading"; loading: true; playing: true }
            QuranButton { width: parent.width; label: "Continue reading" }
            QuranButton { width: parent.width; label: "Keep reading"; secondary: true }
            QuranButton { width: parent.width; label: "Saving"; loading: true }
        }
    }
}
