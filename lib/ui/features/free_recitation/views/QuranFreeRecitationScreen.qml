import QtQuick
import Miqvera

// One surah to listen to without a goal: a spinner while it loads, the
// retry after a failure, else a card per ayah with the play bar below. The
// card being recited is scrolled to as the recitation moves on.
Item {
    id: screen
    objectName: "quranFreeRecitationScreen"

    property string surahName
    property int chapter: 1
    // Absent: the first ayah.
    property var ayah
    property FreeRecitationModel model: FreeRecitationModel {}
    readonly property var palette: QuranKit.palette(Theme.colors, Theme.dark)

    Component.onCompleted: model.open(surahName, chapter, ayah === undefined ? 1 : ayah)

    // The card's top edge at the model's share of the list's height.
    function scrollToCard(index) {
        const from = list.contentY
        list.positionViewAtIndex(index, ListView.Beginning)
        const top = list.originY - list.topMargin
        const bottom = Math.max(top, list.originY + list.contentHeight + list.bottomMargin - list.height)
        const to = Math.max(top, Math.min(bottom, list.contentY - list.height * screen.model.scrollAlignment))
        list.contentY = from
        scrollAnimation.to = to
        scrollAnimation.restart()
    }

    Connections {
        target: screen.model
        function onScrollToCardRequested(index) { screen.scrollToCard(index) }
        function onJumpToCardRequested(index) {
            // Once the list has laid out its cards.
            Qt.callLater(() => {
                if (list.count > 0)
                    list.positionViewAtIndex(Math.min(index, list.count - 1), ListView.Beginning)
            })
        }
    }

    Rectangle {
        anchors.fill: parent
        color: screen.palette.colors.background
    }

    QuranWidth {
        id: body
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop
        anchors.bottomMargin: PhoneSystem.safeBottom

        QuranHeader {
            id: header
            x: 12
            width: parent.width - 24
            title: screen.model.surahName
            subtitle: screen.model.subtitle
            backAction: () => screen.model.back()
            trailing: Row {
                spacing: 4
                QuranIconButton {
                    objectName: "freeRecitationReciterButton"
                    icon: "headphones"
                    tooltip: "Reciter"
                    action: () => screen.model.showReciters()
                }
                QuranIconButton {
                    objectName: "freeRecitationSettingsButton"
                    icon: "settings"
                    tooltip: "Reading settings"
                    action: () => screen.model.showSettings()
                }
            }
        }

        AppSpinner {
            objectName: "freeRecitationSpinner"
            anchors.centerIn: parent
            visible: screen.model.loading
            color: screen.palette.colors.primary
        }

        Item {
            objectName: "freeRecitationRetry"
            anchors.centerIn: parent
            visible: !screen.model.loading && screen.model.error.length > 0
            width: Math.min(retryText.implicitWidth + 32, body.width - 40)
            height: Math.max(48, retryText.implicitHeight + 16)
            Accessible.role: Accessible.Button
            Accessible.name: retryText.text
            Accessible.onPressAction: screen.model.retry()

            QuranText {
                id: retryText
                objectName: "freeRecitationRetryLabel"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
                text: screen.model.error
                size: 14
                weight: 600
                color: screen.palette.colors.primary
            }
            TapHandler { onTapped: screen.model.retry() }
        }

        ListView {
            id: list
            objectName: "freeRecitationList"
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            visible: !screen.model.loading && screen.model.error.length === 0
            clip: true
            spacing: 12
            topMargin: 8
            bottomMargin: playBar.visible ? playBar.height + 28 : 20
            boundsBehavior: Flickable.StopAtBounds
            model: screen.model.cards
            delegate: FreeRecitationCard {
                x: 16
                width: list.width - 32
                recitation: screen.model
                quranPalette: screen.palette
            }

            NumberAnimation {
                id: scrollAnimation
                target: list
                property: "contentY"
                duration: screen.model.scrollDurationMs
                easing.type: Easing.OutCubic
            }
        }

        Rectangle {
            id: playBar
            objectName: "freeRecitationPlayBar"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            x: 16
            width: parent.width - 32
            // Grows with the reciter's name and the note at larger text sizes.
            height: Math.max(68, playInfo.implicitHeight + 24)
            visible: screen.model.playBarShown
            radius: 20
            color: screen.palette.colors.backgroundCard
            border.width: 1
            border.color: screen.palette.border

            Rectangle {
                id: playButton
                objectName: "freeRecitationPlayButton"
                readonly property bool busy: screen.model.preparingAudio
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 46
                height: 46
                radius: 23
                color: screen.palette.colors.primary
                opacity: busy ? 0.7 : 1
                Accessible.role: Accessible.Button
                Accessible.name: screen.model.playing ? "Pause recitation" : "Play recitation"

                AppSpinner {
                    objectName: "freeRecitationPlaySpinner"
                    anchors.centerIn: parent
                    visible: playButton.busy
                    size: 20
                    strokeWidth: 2
                    color: screen.palette.onPrimary
                }
                AppIcon {
                    objectName: "freeRecitationPlayIcon"
                    anchors.centerIn: parent
                    visible: !playButton.busy
                    name: screen.model.playing ? "pause" : "play_arrow"
                    size: 26
                    color: screen.palette.onPrimary
                }
                TapHandler {
                    enabled: !playButton.busy
                    onTapped: screen.model.playPause()
                }
            }
            Column {
                id: playInfo
                anchors.left: playButton.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                QuranText {
                    objectName: "freeRecitationReciterName"
                    width: parent.width
                    text: screen.model.reciterName
                    size: 14
                    weight: 600
                    color: screen.palette.colors.textPrimary
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                }
                QuranText {
                    objectName: "freeRecitationStreamingNote"
                    width: parent.width
                    text: "Streaming audio · Internet required"
                    size: 11
                    color: screen.palette.colors.textSecondary
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                }
            }
        }
    }
}
