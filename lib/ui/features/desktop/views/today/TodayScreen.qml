import QtQuick
import Miqvera

// The Today section: the date and place, the living sky of the current
// prayer window with the next prayer and its countdown, the day's five
// prayers and, on tall windows, the information cards. TodayPresenter works
// out every text and state; this file only lays them out.
Item {
    id: root
    objectName: "todayScreen"

    // Left null, the presenter follows the root's TodayViewModel.
    property QtObject viewModel: null

    // The widths, insets and the tall layout, which the texts' heights
    // follow; then the height, which grows (and scrolls) when the texts at
    // the chosen size need more than the window's.
    readonly property todayPageLayout frame: presenter.pageLayout(width, height)
    readonly property todayPageLayout layout: presenter.pageLayout(width, height, content.neededHeight,
                                                                   14 + infoRow.height)
    readonly property var pal: Theme.desktopPalette
    readonly property color glassInk: Qt.rgba(1, 1, 1, 0.92)

    TodayPresenter {
        id: presenter
        objectName: "todayPresenter"
        viewModel: root.viewModel
        infoRowWidth: root.frame.contentWidth
        progressTrackWidth: progressTrack.width
        dialogContext: root
    }

    // The spinner and the message are made only in their states, and their
    // files (with the buttons and the spinner's shapes) are read only then:
    // the daily start shows the day, and reads and builds neither.
    Loader {
        anchors.centerIn: parent
        active: presenter.pageState === TodayPresenter.Loading
        source: "qrc:/Miqvera/widgets/AppSpinner.qml"
        onLoaded: {
            item.objectName = "todaySpinner"
            item.size = 28
            item.strokeWidth = 2.5
            item.color = Qt.binding(() => root.pal.text2)
        }
    }

    Loader {
        anchors.centerIn: parent
        width: Math.min(root.width - 56, 520)
        active: presenter.pageState === TodayPresenter.Message
        // The presenter is there before the message's first binding reads it.
        Component.onCompleted: setSource("TodayMessage.qml", { presenter: presenter })
    }

    Flickable {
        id: scroller
        objectName: "todayScroller"
        visible: presenter.pageState === TodayPresenter.Data
        anchors.fill: parent
        contentWidth: width
        contentHeight: root.layout.contentHeight
        interactive: root.layout.scrolls
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        FocusReveal { flickable: scroller }

        Column {
            id: content
            x: (root.width - width) / 2
            y: root.frame.topInset
            width: root.frame.contentWidth
            height: root.layout.contentHeight - root.frame.topInset - root.frame.bottomInset

            readonly property real neededHeight: topLine.height + ruleNote.height + 14 + hero.minimumHeight + 20
                                                 + heading.height + 12 + prayerRow.height

            // The date, the place and the refresh button.
            Item {
                id: topLine
                width: parent.width
                height: Math.max(30, dateText.implicitHeight)

                readonly property real fixedWidth: separator.implicitWidth + 14 + 6 + 8 + refresh.width
                readonly property real textWidth: Math.max(0, width - fixedWidth)
                readonly property real dateWidth: Math.min(dateText.implicitWidth,
                                                           Math.max(textWidth / 2, textWidth - placeText.implicitWidth))

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    DesktopElidedText {
                        id: dateText
                        objectName: "todayDate"
                        width: topLine.dateWidth
                        anchors.verticalCenter: parent.verticalCenter
                        text: presenter.dateText
                        style: DesktopType.sans(14)
                        color: root.pal.text2
                    }
                    AppText {
                        id: separator
                        anchors.verticalCenter: parent.verticalCenter
                        text: "  ·  "
                        style: DesktopType.sans(14)
                        color: root.pal.text3
                    }
                    GlyphIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "map-pin"
                        size: 14
                        color: root.pal.text3
                    }
                    Item { width: 6; height: 1 }
                    DesktopElidedText {
                        id: placeText
                        objectName: "todayPlace"
                        width: Math.min(implicitWidth, topLine.textWidth - topLine.dateWidth)
                        anchors.verticalCenter: parent.verticalCenter
                        text: presenter.placeText
                        style: DesktopType.sans(14)
                        color: root.pal.text2
                    }
                    Item { width: 8; height: 1 }
                    Rectangle {
                        id: refresh
                        objectName: "refreshButton"
                        readonly property bool enabledNow: presenter.refreshEnabled
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 28
                        radius: 14
                        color: refreshPress.hovered && enabledNow ? root.pal.fill : "transparent"
                        opacity: enabledNow ? 1 : 0.5
                        DesktopToolTip {
                            text: "Refresh prayer times"
                            shown: refreshPress.hovered || refreshPress.activeFocus
                        }
                        GlyphIcon {
                            anchors.centerIn: parent
                            glyph: "arrow-clockwise"
                            size: 16
                            color: root.pal.text3
                        }
                        DesktopPressable {
                            id: refreshPress
                            objectName: "refreshPress"
                            radius: 14
                            actionEnabled: refresh.enabledNow
                            Accessible.name: "Refresh prayer times"
                            onActivated: presenter.load()
                        }
                    }
                }
            }

            // Said on a day the sun neither rises nor sets at the place.
            DesktopElidedText {
                id: ruleNote
                objectName: "todayRuleNote"
                visible: presenter.ruleNote.length > 0
                width: parent.width
                height: visible ? implicitHeight + 4 : 0
                text: presenter.ruleNote
                style: DesktopType.sans(13)
                color: root.pal.text2
            }

            Item { width: 1; height: 14 }

            LivingSky {
                id: hero
                objectName: "todayHero"
                width: parent.width
                height: Math.max(minimumHeight, content.height - topLine.height - ruleNote.height - 14 - 20
                                 - heading.height - 12 - prayerRow.height
                                 - (root.frame.tall ? 14 + infoRow.height : 0))
                scene: SkyScenes.sceneFor(presenter.sceneName)
                reservedWidth: 340

                // The next prayer's block without its name, the least gap and the facts.
                readonly property real textsHeight: pill.height + 22 + nextEyebrow.height + beginsText.height + 12
                                                    + facts.height
                readonly property real nameLine: nameProbe.implicitHeight / 100
                readonly property real minimumHeight: presenter.heroMinimumHeight(textsHeight, nameLine, panel.height)
                readonly property todayHeroLayout heroLayout: presenter.heroLayout(width, height, textsHeight, nameLine)
                // The sun or moon keeps off every text: the next prayer's
                // block as wide as its widest line, the facts and the countdown.
                readonly property real detailsWidth: Math.max(pill.width, nextEyebrow.implicitWidth,
                                                              nameRow.width * nameRow.scale,
                                                              Math.min(beginsText.implicitWidth, details.width))
                keepClear: [
                    Qt.rect(heroContent.x, heroContent.y, detailsWidth, details.height),
                    Qt.rect(heroContent.x, heroContent.y + heroLeft.height - facts.height, facts.childrenRect.width,
                            facts.height),
                    Qt.rect(heroContent.x + countdownColumn.x, heroContent.y + panel.y, panel.width, panel.height)
                ]

                Accessible.role: Accessible.Graphic
                Accessible.name: presenter.heroLabel

                // The name's size as frames show it.
                FrameValue {
                    id: nameSize
                    source: hero.heroLayout.nameSize
                }

                // The name's line at size 100, to size the name to its room.
                AppText {
                    id: nameProbe
                    visible: false
                    text: "M"
                    style: DesktopType.serif(100, 1.05)
                }

                Item {
                    id: heroContent
                    x: hero.heroLayout.leftInset
                    y: hero.heroLayout.topInset
                    width: hero.width - hero.heroLayout.leftInset - hero.heroLayout.rightInset
                    height: hero.height - hero.heroLayout.topInset - hero.heroLayout.bottomInset

                    Item {
                        id: heroLeft
                        width: Math.max(0, heroContent.width - 24 - hero.heroLayout.countdownWidth)
                        height: heroContent.height

                        Column {
                            id: details
                            width: parent.width

                            FrostedSky {
                                id: pill
                                objectName: "statusPill"
                                sky: hero.canvas
                                sigma: 14
                                width: Math.min(pillRow.implicitWidth + 28, details.width)
                                height: pillRow.implicitHeight + 14

                                Row {
                                    id: pillRow
                                    x: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8

                                    Item {
                                        objectName: "liveDot"
                                        visible: presenter.liveDot
                                        width: 8
                                        height: 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        RadialGlow {
                                            anchors.centerIn: parent
                                            width: 24
                                            height: 24
                                            color: "#7CE0B4"
                                            centreOpacity: 0.7
                                            middleOpacity: 0.25
                                            middleStop: 0.45
                                        }
                                        Rectangle {
                                            anchors.fill: parent
                                            radius: 4
                                            color: "#7CE0B4"
                                        }
                                    }
                                    DesktopElidedText {
                                        objectName: "statusText"
                                        width: Math.min(implicitWidth, details.width - 28 - (presenter.liveDot ? 16 : 0))
                                        text: presenter.statusText
                                        style: DesktopType.sans(13, 500)
                                        color: root.glassInk
                                    }
                                }
                            }
                            Item { width: 1; height: 22 }
                            AppText {
                                id: nextEyebrow
                                objectName: "nextEyebrow"
                                text: presenter.eyebrowText
                                style: DesktopType.eyebrow()
                                color: Qt.rgba(1, 1, 1, 0.72)
                            }
                            Item {
                                id: nameBox
                                width: details.width
                                height: nameRow.height * nameRow.scale

                                // Made for the first frame: while the page's
                                // texts are laid out one by one, and as the window
                                // sizes it, the hero passes through heights, and
                                // the name through sizes, that are never drawn.
                                Loader {
                                    id: nameRow
                                    active: nameSize.ready
                                    width: item ? item.rowWidth : 0
                                    height: item ? item.rowHeight : 0
                                    scale: width > 0 ? Math.min(1, nameBox.width / width) : 1
                                    transformOrigin: Item.TopLeft

                                    sourceComponent: Item {
                                        readonly property bool showArabic: arabicName.text.length > 0
                                                                           && !hero.heroLayout.narrow
                                        readonly property real rowWidth: nextName.implicitWidth
                                                                         + (showArabic ? 18 + arabicName.implicitWidth : 0)
                                        readonly property real rowHeight: nextName.implicitHeight

                                        AppText {
                                            id: nextName
                                            objectName: "nextName"
                                            text: presenter.nextNameText
                                            style: DesktopType.serif(nameSize.value, 1.05)
                                            color: "white"
                                        }
                                        AppText {
                                            id: arabicName
                                            objectName: "nextArabicName"
                                            visible: parent.showArabic
                                            x: nextName.implicitWidth + 18
                                            y: nextName.implicitHeight - implicitHeight - 14
                                            text: presenter.arabicName
                                            style: DesktopType.arabic(nameSize.value * 0.36)
                                            color: Qt.rgba(1, 1, 1, 0.82)
                                        }
                                    }
                                }
                            }
                            DesktopElidedText {
                                id: beginsText
                                objectName: "beginsText"
                                width: details.width
                                text: presenter.beginsText
                                style: DesktopType.sans(14)
                                color: Qt.rgba(1, 1, 1, 0.8)
                            }
                        }

                        Flow {
                            id: facts
                            objectName: "heroFacts"
                            anchors.bottom: parent.bottom
                            width: parent.width
                            spacing: 18
                            // The flow keeps 6 between wrapped lines.
                            Repeater {
                                model: presenter.facts
                                Row {
                                    required property var modelData
                                    spacing: 6
                                    height: factText.implicitHeight + 6
                                    GlyphIcon {
                                        glyph: modelData.glyph
                                        size: 15
                                        color: presenter.factInk
                                        anchors.verticalCenter: factText.verticalCenter
                                    }
                                    DesktopElidedText {
                                        id: factText
                                        width: Math.min(implicitWidth, heroLeft.width - 21)
                                        text: modelData.text
                                        style: DesktopType.sans(13, 500)
                                        color: presenter.factInk
                                    }
                                }
                            }
                        }
                    }

                    Item {
                        id: countdownColumn
                        x: heroLeft.width + 24
                        width: hero.heroLayout.countdownWidth
                        height: heroContent.height

                        FrostedSky {
                            id: panel
                            objectName: "countdownPanel"
                            sky: hero.canvas
                            sigma: 24
                            radius: 22
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: panelColumn.implicitHeight + 2 * 22

                            Accessible.role: Accessible.StaticText
                            Accessible.name: presenter.countdownLabel

                            Column {
                                id: panelColumn
                                x: 22
                                y: 22
                                width: panel.width - 44
                                spacing: 6
                                Accessible.ignored: true

                                AppText {
                                    text: "TIME REMAINING"
                                    style: DesktopType.eyebrow()
                                    color: Qt.rgba(1, 1, 1, 0.72)
                                }
                                // A picture per character (the figures
                                // are tabular, so a digit's box is the same
                                // whatever its value): a second copies the
                                // pictures of the digits that changed, kept
                                // from the last time they showed. Shrunk to
                                // its room, the row lays out its boxes shrunk
                                // and each picture is drawn at the size it
                                // shows, with no transform to resample it.
                                Row {
                                    id: hms
                                    objectName: "countdownText"
                                    readonly property real naturalWidth: {
                                        let sum = 0
                                        // Read once: each read of `children`
                                        // makes a new list of them.
                                        const digits = children
                                        for (let i = 0; i < digits.length; ++i)
                                            sum += digits[i].naturalWidth || 0
                                        return sum
                                    }
                                    readonly property real shrink: naturalWidth > 0
                                                                   ? Math.min(1, parent.width / naturalWidth) : 1
                                    // A second tells only the rows of the
                                    // figures that moved.
                                    Repeater {
                                        model: presenter.countdownGlyphs
                                        Item {
                                            id: digit
                                            required property string glyph
                                            required property string measured
                                            readonly property real naturalWidth: figure.implicitWidth
                                            width: figure.implicitWidth * hms.shrink
                                            height: figure.implicitHeight * hms.shrink
                                            ShadowedText {
                                                id: figure
                                                asPicture: true
                                                shownScale: hms.shrink
                                                measuredText: digit.measured
                                                shadowColor: "transparent"
                                                shadowBlur: 0
                                                shadowOffset: Qt.point(0, 0)
                                                text: digit.glyph
                                                style: DesktopType.numeral(58)
                                                color: "white"
                                            }
                                        }
                                    }
                                }
                                DesktopElidedText {
                                    objectName: "untilText"
                                    width: parent.width
                                    text: presenter.untilText
                                    style: DesktopType.sans(13)
                                    color: Qt.rgba(1, 1, 1, 0.82)
                                }
                                Item {
                                    visible: presenter.hasProgress
                                    width: 1
                                    height: 6
                                }
                                Rectangle {
                                    id: progressTrack
                                    objectName: "progressBar"
                                    visible: presenter.hasProgress
                                    width: parent.width
                                    height: 4
                                    radius: 2
                                    color: Qt.rgba(1, 1, 1, 0.2)
                                    Rectangle {
                                        // Whole pixels: the bar is drawn again only when it visibly grows.
                                        width: presenter.progressFill
                                        height: parent.height
                                        radius: 2
                                        color: "#E3C07E"
                                    }
                                }
                                Item {
                                    visible: presenter.hasProgress
                                    width: parent.width
                                    height: progressStart.implicitHeight

                                    DesktopElidedText {
                                        id: progressStart
                                        objectName: "progressStart"
                                        width: Math.max(0, (parent.width - percent.implicitWidth) / 2 - 6)
                                        text: presenter.progressStartText
                                        style: DesktopType.sans(11, 500)
                                        color: Qt.rgba(1, 1, 1, 0.72)
                                    }
                                    AppText {
                                        id: percent
                                        objectName: "progressPercent"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: presenter.progressPercentText
                                        style: DesktopType.sans(11, 600)
                                        color: Qt.rgba(1, 1, 1, 0.9)
                                    }
                                    DesktopElidedText {
                                        objectName: "progressEnd"
                                        anchors.right: parent.right
                                        width: progressStart.width
                                        horizontalAlignment: Text.AlignRight
                                        text: presenter.progressEndText
                                        style: DesktopType.sans(11, 500)
                                        color: Qt.rgba(1, 1, 1, 0.72)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 20 }

            Item {
                id: heading
                width: parent.width
                height: headingText.implicitHeight

                DesktopElidedText {
                    id: headingText
                    width: Math.max(0, parent.width - zoneText.implicitWidth - 16)
                    text: "Today’s prayers"
                    style: DesktopType.serif(26)
                    color: root.pal.text
                }
                AppText {
                    id: zoneText
                    anchors.right: parent.right
                    anchors.baseline: headingText.baseline
                    text: "IN YOUR TIME ZONE"
                    style: DesktopType.eyebrow()
                    color: root.pal.text3
                }
            }

            Item { width: 1; height: 12 }

            TodayPrayerRow {
                id: prayerRow
                width: parent.width
                height: cardHeight
                presenter: presenter
            }

            Item { visible: root.frame.tall; width: 1; height: 14 }

            TodayInfoRow {
                id: infoRow
                objectName: "infoRow"
                visible: root.frame.tall
                width: parent.width
                presenter: presenter
            }
        }
    }
}
