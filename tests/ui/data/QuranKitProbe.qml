// The Quran kit's components in the forms the tests press and read.
import QtQuick
import Miqvera

Column {
    width: 390
    spacing: 8

    property int activeTaps: 0
    property int loadingPresses: 0
    property var modeChanges: []

    QuranIconButton {
        objectName: "idleButton"
        icon: "bookmark"
        tooltip: "Bookmarks"
    }
    QuranIconButton {
        objectName: "activeButton"
        icon: "bookmark"
        tooltip: "Bookmarks"
        action: () => parent.activeTaps++
    }
    QuranButton {
        objectName: "loadingButton"
        width: 300
        label: "Save"
        loading: true
        onPressed: parent.loadingPresses++
    }
    QuranMiniPlayer {
        objectName: "busyPlayer"
        width: 300
        title: "Reciter"
        subtitle: "Loading"
        loading: true
        playing: true
    }
    QuranModeTabs {
        objectName: "modeTabs"
        width: 300
        mushaf: true
        onChangeRequested: (mushaf) => parent.modeChanges = parent.modeChanges.concat([mushaf])
    }
    QuranWidth {
        width: 390
        height: 40
        QuranText {
            objectName: "quranText"
            text: "Al-Fatihah"
            size: 14
        }
    }
    AppText {
        objectName: "kitText"
        text: "Al-Fatihah"
        style: AppTypography.base(500, 14)
    }
}
