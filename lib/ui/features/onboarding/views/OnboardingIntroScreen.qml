import QtQuick
import QtQuick.Controls
import Miqvera

// The onboarding's first screen: five swipeable pages over the journey sky,
// which moves on a little with each page.
Item {
    id: screen
    objectName: "onboardingIntroScreen"

    property OnboardingIntroModel model: OnboardingIntroModel {
        view: screen
        screenHeight: screen.height
    }
    readonly property var emphasized: [0.05, 0, 0.133333, 0.06, 0.166666, 0.4, 0.208333, 0.82, 0.25, 1, 1, 1]

    Component.onCompleted: PhoneSystem.setStatusBarIcons("onboardingIntro", true)

    OnboardingSky {
        id: sky
        objectName: "onboardingSky"
        anchors.fill: parent
        progress: screen.model.skyProgress
        // The sun keeps above the pages' first words (a feature page's title;
        // the welcome page's words stand lower).
        wordsTop: PhoneSystem.safeTop + skipRow.height + (screen.model.compact ? 28 : 48)
    }
    PhoneRouteAware {
        onShownAgain: sky.shownAgain()
    }

    Connections {
        target: screen.model
        function onTurnTo(page) {
            turn.to = page * pages.width
            turn.restart()
        }
    }

    Item {
        anchors.fill: parent
        anchors.topMargin: PhoneSystem.safeTop

        Item {
            id: skipRow
            width: parent.width
            height: skip.height + 8
            Item {
                id: skip
                objectName: "introSkip"
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: 8
                width: skipText.implicitWidth + 32
                height: skipText.implicitHeight + 12
                Accessible.role: Accessible.Button
                Accessible.name: "Skip"
                AppText {
                    id: skipText
                    anchors.centerIn: parent
                    text: "Skip"
                    style: AppTypography.base(500, 15)
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                TapHandler { onTapped: screen.model.skip() }
            }
        }

        ListView {
            id: pages
            objectName: "introPages"
            anchors.top: skipRow.bottom
            anchors.bottom: bottomBlock.top
            width: parent.width
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: screen.model.pageCount
            onCurrentIndexChanged: screen.model.page = currentIndex
            onMovementEnded: screen.model.page = Math.round(contentX / width)
            delegate: Loader {
                required property int index
                width: pages.width
                height: pages.height
                sourceComponent: index === 0 ? welcomePage : featurePage
                onLoaded: if (index > 0) item.group = screen.model.groups[index - 1]
            }

            NumberAnimation {
                id: turn
                target: pages
                property: "contentX"
                duration: 500
                easing.type: Easing.BezierSpline
                easing.bezierCurve: screen.emphasized
                onFinished: {
                    pages.currentIndex = Math.round(pages.contentX / pages.width)
                    screen.model.page = pages.currentIndex
                }
            }
        }

        Column {
            id: bottomBlock
            anchors.bottom: parent.bottom
            anchors.bottomMargin: PhoneSystem.safeBottom + 16
            x: 24
            width: parent.width - 48
            topPadding: 4
            spacing: 16

            OnbStepDots {
                objectName: "introDots"
                anchors.horizontalCenter: parent.horizontalCenter
                step: screen.model.page + 1
                count: screen.model.pageCount
                dotHeight: 8
                wideWidth: 24
                narrowWidth: 8
                spacing: 8
                lightsEarlier: false
                bezier: screen.emphasized
            }
            OnbPrimaryButton {
                objectName: "introButton"
                width: parent.width
                label: screen.model.buttonLabel
                onClicked: screen.model.next()
            }
        }
    }

    // The pages size themselves from the screen, never from their parents:
    // a delegate let go late would otherwise re-lay its text out with no
    // parent left.
    Component {
        id: welcomePage
        Item {
            Column {
                id: welcome
                anchors.centerIn: parent
                width: screen.width - 64
                AppText {
                    width: screen.width - 64
                    horizontalAlignment: Text.AlignHCenter
                    text: "ميقفيرا"
                    style: AppArabicTypography.header(700, 88)
                    fitsFace: true
                    color: "white"
                }
                Item { width: 1; height: 6 }
                AppText {
                    width: screen.width - 64
                    horizontalAlignment: Text.AlignHCenter
                    text: "MIQVERA"
                    style: AppTypography.labelLarge
                    // Spacing set alone would drop the style's size.
                    font.pixelSize: AppTypography.labelLarge.size
                    font.letterSpacing: 6
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
                Item { width: 1; height: 26 }
                AppText {
                    width: screen.width - 64
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "A new day begins with Fajr."
                    style: AppTypography.headlineSmall
                    color: "white"
                }
                Item { width: 1; height: 10 }
                AppText {
                    width: screen.width - 64
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Miqvera shapes your day around the five prayers -\nquietly, beautifully, and always on time."
                    style: AppTypography.base(400, 14, 1.6)
                    color: Qt.rgba(1, 1, 1, 0.78)
                }
                Item { width: 1; height: 48 }
                AppText {
                    width: screen.width - 64
                    horizontalAlignment: Text.AlignHCenter
                    text: "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ"
                    style: AppArabicTypography.header(600, 18)
                    fitsFace: true
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }
    }

    Component {
        id: featurePage
        Item {
            id: page
            property var group: ({ title: "", subtitle: "", rows: [] })
            readonly property bool compact: screen.model.compact

            Column {
                x: 24
                width: screen.width - 48
                Item { width: 1; height: page.compact ? 28 : 48 }
                ShadowedText {
                    objectName: "featureGroupTitle"
                    width: screen.width - 48
                    horizontalAlignment: Text.AlignHCenter
                    text: page.group.title
                    style: AppTypography.headlineLarge
                    color: "white"
                    shadowColor: Qt.rgba(0, 0, 0, 0.30)
                    shadowBlur: 16
                    shadowOffset: Qt.point(0, 0)
                }
                Item { width: 1; height: 4 }
                AppText {
                    width: screen.width - 48
                    horizontalAlignment: Text.AlignHCenter
                    text: page.group.subtitle
                    style: AppTypography.bodyMedium
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                Item { width: 1; height: page.compact ? 14 : 22 }
                Repeater {
                    model: page.group.rows
                    Item {
                        required property var modelData
                        width: screen.width - 48
                        height: tile.height + (page.compact ? 7 : 10)
                        Rectangle {
                            id: tile
                            objectName: "featureRow"
                            width: screen.width - 48
                            height: rowContent.height + 2 * (page.compact ? 9 : 12)
                            radius: 16
                            color: Qt.rgba(1, 1, 1, 0.10)
                            border.width: 1
                            border.color: Qt.rgba(1, 1, 1, 0.14)
                            Row {
                                id: rowContent
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                width: screen.width - 76
                                spacing: 12
                                Rectangle {
                                    width: page.compact ? 36 : 40
                                    height: width
                                    radius: 12
                                    color: Qt.rgba(1, 1, 1, 0.14)
                                    AppIcon {
                                        anchors.centerIn: parent
                                        name: modelData.icon
                                        size: page.compact ? 18 : 20
                                        color: "white"
                                    }
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: screen.width - 76 - (page.compact ? 36 : 40) - 12
                                    AppText {
                                        width: screen.width - 76 - (page.compact ? 36 : 40) - 12
                                        elide: Text.ElideRight
                                        text: modelData.title
                                        style: AppTypography.base(600, page.compact ? 13 : 14)
                                        color: "white"
                                    }
                                    AppText {
                                        width: screen.width - 76 - (page.compact ? 36 : 40) - 12
                                        wrapMode: Text.Wrap
                                        text: modelData.subtitle
                                        style: AppTypography.base(400, page.compact ? 11 : 12, 1.3)
                                        color: Qt.rgba(1, 1, 1, 0.72)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
