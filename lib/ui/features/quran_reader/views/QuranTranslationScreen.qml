import QtQuick
import Miqvera

// The verse-by-verse reader of one surah: a spinner while the chapter
// loads, the retry button after a failure, else the ayah in focus.
Item {
    id: screen
    objectName: "quranTranslationScreen"

    property string surahName
    property int chapter: 1
    // Absent: the first ayah.
    property var ayah
    property TranslationReaderModel model: TranslationReaderModel {}
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)

    Component.onCompleted: model.open(surahName, chapter, ayah)

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    QuranWidth {
        id: body
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop
        anchors.bottomMargin: PhoneSystem.safeBottom

        AppSpinner {
            objectName: "quranReaderSpinner"
            anchors.centerIn: parent
            visible: screen.model.loading
            color: screen.palette.colors.primary
        }

        Item {
            objectName: "quranReaderRetry"
            anchors.centerIn: parent
            visible: screen.model.failed
            width: Math.min(retryText.implicitWidth + 32, body.width - 40)
            height: Math.max(48, retryText.implicitHeight + 16)
            Accessible.role: Accessible.Button
            Accessible.name: retryText.text
            Accessible.onPressAction: screen.model.retry()

            QuranText {
                id: retryText
                objectName: "quranReaderRetryLabel"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
                text: screen.model.retryLabel
                size: 14
                weight: 600
                color: Theme.colors.primary
            }
            TapHandler { onTapped: screen.model.retry() }
        }

        QuranFocusView {
            objectName: "quranFocusView"
            width: parent.width
            height: parent.height
            visible: !screen.model.loading && !screen.model.failed
            focusModel: screen.model.focus
        }
    }
}
