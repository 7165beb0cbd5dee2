import QtQuick
import Miqvera

// The seerah timeline: era headings and one row per event on a rail; a tap
// opens the event's page.
Item {
    id: screen
    objectName: "seerahOverviewScreen"

    property SeerahTimelineModel model: SeerahTimelineModel {}

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    AppHeaderBandBackButton {
        id: backButton
        objectName: "seerahBack"
        visible: screen.model.canGoBack
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Seerah"
        subtitle: "The life of the Prophet, era by era"
        watermark: "سِيرَة"
        topInset: PhoneSystem.safeTop
        colors: ["#1A1030", "#7A2E1E", "#E8934C"]
        leading: screen.model.canGoBack ? backButton : null
    }

    Flickable {
        id: body
        objectName: "seerahTimeline"
        readonly property var insets: AppKit.centeredInsets(width)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, column.height + insets.top + insets.bottom + PhoneSystem.safeBottom)

        Column {
            id: column
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right

            Repeater {
                model: screen.model
                Column {
                    id: entry
                    required property int index
                    required property string era
                    required property string yearLabel
                    required property string title
                    required property string summary
                    required property bool isLast
                    width: column.width

                    Item {
                        width: 1
                        height: 6
                        visible: entry.era.length > 0 && entry.index > 0
                    }
                    Rectangle {
                        objectName: "seerahEra" + entry.index
                        visible: entry.era.length > 0
                        width: eraText.implicitWidth + 20
                        height: eraText.implicitHeight + 10
                        radius: height / 2
                        color: Qt.alpha(Theme.colors.primary, 0.12)
                        AppText {
                            id: eraText
                            anchors.centerIn: parent
                            text: entry.era.toUpperCase()
                            style: AppTypography.base(700, 11)
                            font.letterSpacing: 0.8
                            color: Theme.colors.primary
                        }
                    }
                    Item {
                        width: 1
                        height: 4
                        visible: entry.era.length > 0
                    }
                    Item {
                        id: row
                        objectName: "seerahRow" + entry.index
                        width: column.width
                        height: texts.height + 24
                        Accessible.role: Accessible.Button
                        Accessible.name: entry.title

                        Rectangle {
                            anchors.fill: parent
                            radius: 14
                            color: Theme.colors.primary
                            opacity: tap.pressed ? 0.08 : 0
                        }
                        Rectangle {
                            id: dot
                            x: 8
                            y: 16
                            width: 12
                            height: 12
                            radius: 6
                            color: Theme.colors.primary
                        }
                        Rectangle {
                            objectName: "seerahRail" + entry.index
                            visible: !entry.isLast
                            x: dot.x + dot.width / 2 - 1
                            y: dot.y + dot.height + 4
                            width: 2
                            height: row.height - y
                            color: Qt.alpha(Theme.colors.primary, 0.3)
                        }
                        Column {
                            id: texts
                            x: 36
                            y: 12
                            width: row.width - 44
                            spacing: 3
                            AppText {
                                width: parent.width
                                text: entry.yearLabel
                                style: AppTypography.base(600, 12)
                                color: Theme.colors.primary
                            }
                            AppText {
                                objectName: "seerahTitle" + entry.index
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: entry.title
                                style: AppTypography.base(600, 16)
                                color: Theme.colors.textPrimary
                            }
                            AppText {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: entry.summary
                                style: AppTypography.base(400, 13)
                                color: Theme.colors.textSecondary
                            }
                        }
                        TapHandler {
                            id: tap
                            onTapped: screen.model.open(entry.index)
                        }
                    }
                }
            }
        }
    }
}
