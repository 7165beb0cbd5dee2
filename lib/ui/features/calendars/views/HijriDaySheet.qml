import QtQuick
import Miqvera

// The sheet under the Hijri calendar: the selected day, its Hijri date and
// its occasion. It rests at its least height and is dragged up by its top.
Item {
    id: sheet

    required property HijriCalendarModel model
    required property real minimumHeight
    required property real maximumHeight

    height: minimumHeight

    // Rounded at the top only: the lower corners reach past the window's edge.
    Rectangle {
        width: parent.width
        height: parent.height + radius
        radius: 28
        color: Theme.colors.backgroundCard
    }

    // The grab area: the handle's strip moves the sheet between its heights.
    Item {
        id: grab
        objectName: "hijriSheetHandle"
        width: parent.width
        height: 28
        z: 1
        Rectangle {
            anchors.centerIn: parent
            width: 40
            height: 4
            radius: 2
            color: Qt.alpha(Theme.colors.textTertiary, 0.35)
        }
        DragHandler {
            id: drag
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            property real startHeight: 0
            onActiveChanged: if (active) startHeight = sheet.height
            onTranslationChanged: sheet.height = Math.max(sheet.minimumHeight,
                Math.min(sheet.maximumHeight, startHeight - translation.y))
        }
    }

    Flickable {
        id: body
        objectName: "hijriSheetBody"
        readonly property var insets: AppKit.centeredInsets(width, 20, 0, 32)
        anchors.fill: parent
        anchors.topMargin: grab.height
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, details.height + insets.bottom)

        Column {
            id: details
            objectName: "hijriDayDetails"
            visible: sheet.model.hasDetails
            x: body.insets.left
            width: body.width - body.insets.left - body.insets.right
            spacing: 18

            Item {
                width: details.width
                height: Math.max(dayColumn.height, chip.height)
                Column {
                    id: dayColumn
                    width: parent.width - (chip.visible ? chip.width + 12 : 0)
                    spacing: 4
                    AppText {
                        objectName: "hijriDayTitle"
                        width: parent.width
                        elide: Text.ElideRight
                        text: sheet.model.detailsTitle
                        style: AppTypography.base(700, 18)
                        color: Theme.colors.textPrimary
                    }
                    AppText {
                        objectName: "hijriDayDate"
                        width: parent.width
                        elide: Text.ElideRight
                        text: sheet.model.detailsHijri
                        style: AppTypography.base(600, 15)
                        color: Theme.colors.primary
                    }
                }
                Rectangle {
                    id: chip
                    objectName: "hijriSpecialDayChip"
                    visible: sheet.model.hasEvent
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: chipText.implicitWidth + 20
                    height: chipText.implicitHeight + 10
                    radius: height / 2
                    color: Qt.alpha(sheet.model.eventColor, 0.1)
                    AppText {
                        id: chipText
                        objectName: "hijriSpecialDayText"
                        anchors.centerIn: parent
                        text: "Special Day"
                        style: AppTypography.base(600, 12)
                        // The event's colour is fixed; on the dark sheet it
                        // is lifted until the words read.
                        color: AppColors.readableTint(sheet.model.eventColor,
                                                      AppColors.over(chip.color, Theme.colors.backgroundCard))
                    }
                }
            }

            Column {
                objectName: "hijriNoEvent"
                visible: !sheet.model.hasEvent
                width: details.width
                topPadding: 12
                spacing: 8
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "event_note"
                    size: 40
                    color: Qt.alpha(Theme.colors.textTertiary, 0.5)
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "No special events for this day"
                    style: AppTypography.base(500, 14)
                    color: Theme.colors.textTertiary
                }
            }

            Rectangle {
                objectName: "hijriEventCard"
                visible: sheet.model.hasEvent
                width: details.width
                height: eventColumn.height + 32
                radius: 20
                color: Theme.colors.background
                border.width: 1
                border.color: Qt.alpha(sheet.model.eventColor, 0.25)

                Column {
                    id: eventColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    Row {
                        spacing: 10
                        width: parent.width
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "star"
                            size: 22
                            color: sheet.model.eventColor
                        }
                        AppText {
                            objectName: "hijriEventName"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 32
                            wrapMode: Text.Wrap
                            text: sheet.model.eventName
                            style: AppTypography.base(700, 16)
                            color: Theme.colors.textPrimary
                        }
                    }
                    Rectangle {
                        id: tag
                        objectName: "hijriEventTagChip"
                        readonly property color tint: sheet.model.eventIsSunnah ? "#2E7D32" : Theme.colors.textTertiary
                        width: tagText.implicitWidth + 16
                        height: tagText.implicitHeight + 8
                        radius: 8
                        color: Qt.alpha(tint, 0.1)
                        AppText {
                            id: tagText
                            objectName: "hijriEventTag"
                            anchors.centerIn: parent
                            text: sheet.model.eventIsSunnah ? "AUTHENTIC SUNNAH" : "CULTURALLY OBSERVED"
                            style: AppTypography.base(700, 11)
                            color: AppColors.readableTint(tag.tint, AppColors.over(tag.color, Theme.colors.background))
                        }
                    }
                    ExpandableText {
                        width: parent.width
                        model: sheet.model.description
                    }
                }
            }
        }
    }
}
