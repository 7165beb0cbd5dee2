import QtQuick
import Miqvera

// The hero over the sky: the place and Hijri date at the top; at the bottom
// the status pill, the next prayer, its countdown, the iqamah pill and, on
// the immersive sky, the live-sky line.
Item {
    id: root

    property HomeScreenModel model
    property color textColor: "white"
    readonly property bool immersive: model.immersive
    readonly property var insets: AppKit.centeredInsets(width, 24)

    // Hero text is shadowed on the immersive sky, plain on the calm one.
    readonly property color shadow: immersive ? Qt.rgba(0, 0, 0, 0.35) : "transparent"
    // The least height that keeps the top lines clear of the bottom block;
    // more than the usual hero only with the rule's note at large text sizes.
    readonly property real neededHeight: (ruleNote.visible ? ruleNote.y + ruleNote.height : location.y + location.height)
                                          + 12 + bottomBlock.height + bottomBlock.anchors.bottomMargin

    Item {
        id: location
        objectName: "homeLocation"
        x: root.insets.left
        y: PhoneSystem.safeTop + 52
        width: root.width - root.insets.left - root.insets.right
        height: 22
        AppIcon {
            id: place
            name: "place"
            size: 16
            color: root.textColor
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            anchors.left: place.right
            anchors.leftMargin: 6
            anchors.right: chevron.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: root.model.locationLine
            style: AppTypography.base(500, 13)
            color: root.textColor
        }
        AppIcon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 18
            color: root.textColor
        }
        TapHandler { onTapped: root.model.open("HijriCalendarScreen") }
    }

    // Said on a day whose times follow a high-latitude rule (the sun neither
    // rises nor sets, or twilight lasts all night); made only on such a day.
    Loader {
        id: ruleNote
        x: root.insets.left
        y: PhoneSystem.safeTop + 52 + 22 + 4
        width: root.width - root.insets.left - root.insets.right
        active: root.model.ruleNote.length > 0
        visible: active
        sourceComponent: AppText {
            objectName: "homeRuleNote"
            width: ruleNote.width
            // Whole, however many lines: the rule's name is the point.
            wrapMode: Text.WordWrap
            text: root.model.ruleNote
            style: AppTypography.base(400, 12)
            color: root.textColor
            opacity: 0.85
        }
    }

    Column {
        id: bottomBlock
        x: root.insets.left
        width: root.width - root.insets.left - root.insets.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        spacing: 6

        Rectangle {
            id: pill
            objectName: "homeStatusPill"
            width: pillRow.implicitWidth + 20
            height: 26
            radius: 13
            color: Qt.rgba(root.textColor.r, root.textColor.g, root.textColor.b, 0.14)
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    visible: root.model.resting
                    name: "eco"
                    size: 14
                    color: root.textColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                HomeCaps {
                    objectName: "homeStatusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.statusPill
                    color: root.textColor
                }
            }
            TapHandler { onTapped: root.model.tapStatusPill() }
        }

        Item {
            width: parent.width
            // The Arabic name's line can be taller than the English one's.
            height: Math.max(nextRow.implicitHeight, nextTime.implicitHeight)
            Row {
                id: nextRow
                spacing: 10
                anchors.verticalCenter: parent.verticalCenter
                ShadowedText {
                    id: nextName
                    color: root.textColor
                    shadowColor: root.shadow
                    objectName: "homeNextName"
                    text: root.model.nextName
                    style: AppTypography.headlineSmall
                }
                ShadowedText {
                    color: root.textColor
                    shadowColor: root.shadow
                    objectName: "homeNextArabic"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.nextArabic
                    style: AppArabicTypography.header(600, 18)
                }
            }
            ShadowedText {
                id: nextTime
                color: root.textColor
                shadowColor: root.shadow
                objectName: "homeNextTime"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.nextTimeText
                style: AppTypography.base(600, 16)
            }
        }

        // A picture per character (the figures are tabular, so a digit's box
        // is the same whatever its value): a second copies the pictures of
        // the digits that changed, kept from the last time they were shown.
        Row {
            objectName: "homeCountdown"
            Repeater {
                model: root.model.countdownGlyphs
                ShadowedText {
                    required property string glyph
                    required property string measured
                    asPicture: true
                    measuredText: measured
                    color: root.textColor
                    shadowColor: root.shadow
                    text: glyph
                    style: AppTypography.numeral(700, 52)
                }
            }
        }
        ShadowedText {
            color: root.textColor
            shadowColor: root.shadow
            objectName: "homeUntil"
            text: root.model.untilText
            style: AppTypography.base(500, 14)
        }

        Item {
            width: 1
            height: 6
            visible: iqamah.active
        }
        // Made only while an iqamah is counted down.
        Loader {
            id: iqamah
            active: root.model.iqamahText.length > 0
            visible: active
            sourceComponent: Rectangle {
                objectName: "homeIqamahPill"
                width: iqamahRow.implicitWidth + 22
                height: 30
                radius: 15
                color: Qt.rgba(root.textColor.r, root.textColor.g, root.textColor.b, 0.14)
                Row {
                    id: iqamahRow
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        name: "mosque"
                        size: 15
                        color: root.textColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.iqamahText
                        color: root.textColor
                        font.family: AppFonts.poppinsNumeral
                        font.weight: Font.DemiBold
                        font.pixelSize: 13
                    }
                }
            }
        }

        Item {
            width: 1
            height: 10
            visible: root.immersive
        }
        Row {
            objectName: "homeLiveSky"
            visible: root.immersive
            spacing: 6
            AppIcon {
                name: root.model.liveSkyNight ? "dark_mode" : "wb_sunny"
                size: 14
                color: Qt.rgba(1, 1, 1, 0.8)
                anchors.verticalCenter: parent.verticalCenter
            }
            ShadowedText {
                shadowColor: root.shadow
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.liveSkyLine
                style: AppTypography.base(500, 12)
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }
    }
}
