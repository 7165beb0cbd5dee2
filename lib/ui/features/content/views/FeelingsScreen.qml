import QtQuick
import QtQuick.Controls.Basic
import Miqvera

// "How are you feeling?": the feelings in their families as coloured chips,
// narrowed by the search field; a tap on a chip opens its du'a.
Item {
    id: screen
    objectName: "feelingsScreen"

    property FeelingsModel model: FeelingsModel {}

    // A feeling: a pill in its family's vivid colours, drawn smaller while
    // pressed.
    component FeelingChip: Item {
        id: chip
        property string label
        property string glyph
        property var family
        signal tapped()

        implicitWidth: chipRow.implicitWidth + 28
        implicitHeight: 40
        scale: tap.pressed ? 0.93 : 1
        Behavior on scale { NumberAnimation { duration: 110; easing.type: Easing.OutQuad } }
        Accessible.role: Accessible.Button
        Accessible.name: label

        SoftShadow {
            anchors.fill: parent
            radius: height / 2
            color: chip.family.chipShadow
            offsetY: 5
            blur: 14
        }
        Rectangle {
            objectName: chip.objectName + "Fill"
            anchors.fill: parent
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: chip.family.chipTop }
                GradientStop { position: 1; color: chip.family.chipBottom }
            }
        }
        Rectangle {
            objectName: chip.objectName + "Scrim"
            visible: color.a > 0
            anchors.centerIn: chipRow
            width: chipRow.width + 12
            height: chipRow.height + 4
            radius: height / 2
            color: chip.family.chipScrim
        }
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: chip.glyph
                size: 16
                color: chip.family.chipSoftText
            }
            AppText {
                objectName: chip.objectName + "Label"
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                style: AppTypography.base(600, 14)
                color: chip.family.chipText
            }
        }
        TapHandler {
            id: tap
            onTapped: chip.tapped()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Item {
        id: header
        width: parent.width
        height: PhoneSystem.safeTop + 16 + headerColumn.height + 22
        // The title, the search field's words and their scrims each read on
        // every shade of the band under them; the field's words on its fill
        // laid over the band.
        readonly property color fieldFill: Qt.rgba(1, 1, 1, 0.14)
        readonly property var wordsLook: AppColors.textOnDiagonal(
            band.colors, Qt.size(width, height),
            Qt.rect(wordsScrim.x, wordsScrim.y, wordsScrim.width, wordsScrim.height), 0.72)
        readonly property var fieldLook: AppColors.textOnDiagonal(
            band.colors, Qt.size(width, height),
            Qt.rect(headerColumn.x + searchBox.x + searchBox.wordsArea.x, headerColumn.y + searchBox.y + searchBox.wordsArea.y,
                    searchBox.wordsArea.width, searchBox.wordsArea.height), 0.6, fieldFill)

        AppHeaderBand {
            id: band
            objectName: "feelingsBand"
            anchors.fill: parent
            colors: ["#2A1B3D", "#6E4A86", "#C97B8B"]
        }
        Rectangle {
            id: wordsScrim
            objectName: "feelingsWordsScrim"
            visible: color.a > 0
            x: headerColumn.x + title.x - 8
            y: headerColumn.y + title.y - 4
            width: Math.min(Math.max(title.contentWidth, subtitle.contentWidth), title.width) + 16
            height: subtitle.y + subtitle.height - title.y + 8
            radius: 12
            color: header.wordsLook.scrim
        }
        AppText {
            anchors.right: parent.right
            anchors.rightMargin: -6
            y: PhoneSystem.safeTop
            text: "قَلْب"
            style: AppArabicTypography.header(600, 56)
            color: Qt.rgba(1, 1, 1, 0.08)
        }
        Column {
            id: headerColumn
            x: 20
            y: PhoneSystem.safeTop + 16
            width: parent.width - 40
            spacing: 4

            AppHeaderBandBackButton {
                visible: screen.model.canGoBack
                x: -8
            }
            AppText {
                id: title
                objectName: "feelingsTitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: "How are you feeling?"
                style: AppTypography.base(700, 25)
                color: header.wordsLook.text
            }
            AppText {
                id: subtitle
                objectName: "feelingsSubtitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: "Find a dua for this moment"
                style: AppTypography.base(400, 13)
                color: header.wordsLook.softText
            }
            Item { width: 1; height: 10 }
            Rectangle {
                id: searchBox
                objectName: "feelingSearchBox"
                width: parent.width
                height: 48
                radius: 16
                color: header.fieldFill
                // Where the field's words may lie: typing carries them to its
                // far end.
                readonly property rect wordsArea: Qt.rect(field.x, field.y, field.width, field.height)
                // Behind the placeholder or the typed words only.
                Rectangle {
                    id: fieldScrim
                    objectName: "feelingSearchScrim"
                    visible: color.a > 0
                    x: field.x + field.leftPadding - 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(field.length > 0 ? field.contentWidth : placeholderWidth.advanceWidth,
                                    field.width - field.leftPadding - field.rightPadding) + 12
                    height: 30
                    radius: 10
                    color: header.fieldLook.scrim
                }
                TextMetrics {
                    id: placeholderWidth
                    font: field.font
                    text: field.placeholderText
                }
                AppIcon {
                    id: searchIcon
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 20
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                TextField {
                    id: field
                    objectName: "feelingSearchField"
                    anchors.left: searchIcon.right
                    anchors.leftMargin: 6
                    anchors.right: clearButton.visible ? clearButton.left : parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: "Search a feeling…"
                    placeholderTextColor: header.fieldLook.softText
                    color: header.fieldLook.text
                    font.family: AppFonts.poppins
                    font.pixelSize: 15
                    background: null
                    onTextChanged: screen.model.query = text
                }
                AppIcon {
                    id: clearButton
                    objectName: "feelingSearchClear"
                    visible: screen.model.query.length > 0
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "close"
                    size: 20
                    color: "white"
                    TapHandler {
                        onTapped: {
                            field.text = ""
                            screen.model.query = ""
                        }
                    }
                }
            }
        }
    }

    Flickable {
        id: body
        readonly property var insets: AppKit.centeredInsets(width, 20, 20, 40)

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: Math.max(height + 1, list.height + insets.top + insets.bottom + PhoneSystem.safeBottom)

        Column {
            id: list
            x: body.insets.left
            y: body.insets.top
            width: body.width - body.insets.left - body.insets.right

            AppText {
                objectName: "feelingsNoMatch"
                visible: screen.model.groups.length === 0
                topPadding: 40
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.model.noMatchText
                style: AppTypography.base(500, 15)
                color: Theme.colors.textSecondary
            }

            Repeater {
                model: screen.model.groups
                Column {
                    id: group
                    required property var modelData
                    width: list.width
                    spacing: 12
                    bottomPadding: 24

                    Row {
                        objectName: "feelingGroup_" + group.modelData.title
                        spacing: 10
                        Rectangle {
                            width: 32
                            height: 32
                            radius: 10
                            color: Qt.alpha(group.modelData.tint, 0.16)
                            AppIcon {
                                anchors.centerIn: parent
                                name: group.modelData.glyph
                                size: 18
                                color: group.modelData.tint
                            }
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: group.modelData.title
                            style: AppTypography.base(700, 16)
                            color: Theme.colors.textPrimary
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: group.modelData.arabic
                            style: AppArabicTypography.labelMedium
                            color: Qt.alpha(Theme.colors.textTertiary, 0.8)
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 10
                        Repeater {
                            model: group.modelData.feelings
                            FeelingChip {
                                required property string modelData
                                objectName: "feelingChip_" + modelData
                                label: modelData
                                glyph: group.modelData.glyph
                                family: group.modelData
                                onTapped: screen.model.openFeeling(modelData)
                            }
                        }
                    }
                }
            }
        }
    }
}
