import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Miqvera

// The full-screen player over the recitation its opener lent it. A fixed
// dark design that does not follow the app's theme. The model holds the
// player's values, the texts and every action.
Item {
    id: screen
    objectName: "quranFullAudioPlayerScreen"

    // The opener's QuranFullPlayerRequest.
    property var request
    property QuranFullPlayerModel model: QuranFullPlayerModel {
        request: screen.request
    }

    readonly property color accent: "#B0E8D3"
    readonly property color dim: Qt.rgba(1, 1, 1, 0.6)

    Rectangle {
        anchors.fill: parent
        color: "#0F100F"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop
        anchors.bottomMargin: PhoneSystem.safeBottom + 24
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 56

            QuranFullPlayerIconButton {
                objectName: "collapseButton"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                icon: "keyboard_arrow_down"
                label: "Close player"
                onTapped: PhoneNavigator.pop()
            }
            AppText {
                anchors.centerIn: parent
                text: "NOW PLAYING · SURAH"
                style: AppTypography.base(600, 12)
                font.letterSpacing: 1.5
                color: screen.dim
            }
            QuranFullPlayerIconButton {
                objectName: "menuButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                icon: "more_vert"
                label: "Select reciter"
                onTapped: screen.model.showReciterSheet()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 120

            Rectangle {
                objectName: "medallion"
                anchors.centerIn: parent
                width: Math.min(228, parent.height)
                height: width
                radius: 40 * width / 228
                color: "#227758"

                Rectangle {
                    anchors.centerIn: parent
                    width: 126 * parent.width / 228
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.color: "#DAF1E8"
                    border.width: 2

                    Column {
                        anchors.centerIn: parent
                        spacing: 0
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "سُورَة"
                            font.family: AppFonts.quran
                            font.pixelSize: 24
                            color: "#DAF1E8"
                        }
                        AppText {
                            objectName: "medallionChapter"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: String(screen.model.chapter)
                            style: AppTypography.numeral(700, 30)
                            color: "white"
                        }
                    }
                }
            }
        }

        AppText {
            objectName: "surahName"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            horizontalAlignment: Text.AlignHCenter
            text: screen.model.surahName
            style: AppTypography.base(700, 26)
            color: "white"
            elide: Text.ElideRight
        }
        AppText {
            objectName: "streamingNote"
            Layout.fillWidth: true
            Layout.topMargin: 6
            horizontalAlignment: Text.AlignHCenter
            visible: screen.model.streamingNoteShown
            text: "Streaming audio · Internet required"
            style: AppTypography.base(400, 12)
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        AppText {
            objectName: "subtitle"
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.preferredHeight: implicitHeight
            horizontalAlignment: Text.AlignHCenter
            text: screen.model.subtitle
            style: AppTypography.base(500, 14)
            color: screen.dim
            elide: Text.ElideRight
        }

        Slider {
            id: slider
            objectName: "seekSlider"
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            from: 0
            to: 1
            value: screen.model.sliderValue
            enabled: screen.model.sliderEnabled
            onMoved: screen.model.seekToFraction(value)
            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.15)
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: screen.accent
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: 14
                height: 14
                radius: 7
                color: slider.enabled ? screen.accent : Qt.rgba(1, 1, 1, 0.3)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            AppText {
                objectName: "elapsedText"
                text: screen.model.elapsedText
                style: AppTypography.base(500, 12)
                color: screen.dim
            }
            Item {
                Layout.fillWidth: true
            }
            AppText {
                objectName: "totalText"
                text: screen.model.totalText
                style: AppTypography.base(500, 12)
                color: screen.dim
            }
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            spacing: 36
            QuranFullPlayerIconButton {
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: "replay_10"
                iconSize: 34
                label: "Back 10 seconds"
                onTapped: screen.model.seekBy(-10000)
            }
            Rectangle {
                objectName: "playButton"
                width: 68
                height: 68
                radius: 34
                color: screen.accent
                Accessible.role: Accessible.Button
                Accessible.name: screen.model.playing ? "Pause" : "Play"
                AppSpinner {
                    objectName: "playSpinner"
                    anchors.centerIn: parent
                    visible: screen.model.busy
                    size: 26
                    strokeWidth: 3
                    color: "#0F100F"
                }
                AppIcon {
                    objectName: "playIcon"
                    anchors.centerIn: parent
                    visible: !screen.model.busy
                    name: screen.model.playing ? "pause_rounded" : "play_arrow_rounded"
                    size: 38
                    color: "#0F100F"
                }
                TapHandler {
                    onTapped: screen.model.togglePlay()
                }
            }
            QuranFullPlayerIconButton {
                objectName: "forwardButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: "forward_10"
                iconSize: 34
                label: "Forward 10 seconds"
                onTapped: screen.model.seekBy(10000)
            }
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 28
            spacing: 8
            QuranFullPlayerOption {
                objectName: "repeatOption"
                icon: "repeat"
                label: "Repeat"
                active: screen.model.looping
                onTapped: screen.model.toggleRepeat()
            }
            QuranFullPlayerOption {
                objectName: "speedOption"
                icon: "speed"
                label: screen.model.speedLabel
                active: screen.model.speedActive
                onTapped: screen.model.changeSpeed()
            }
            QuranFullPlayerOption {
                objectName: "reciterOption"
                icon: "mic"
                label: "Reciter"
                active: false
                onTapped: screen.model.showReciterSheet()
            }
            QuranFullPlayerOption {
                objectName: "sleepOption"
                icon: "bedtime"
                label: screen.model.sleepLabel
                active: screen.model.sleepActive
                onTapped: screen.model.showSleepSheet()
            }
        }
    }
}
