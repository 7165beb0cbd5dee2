import QtQuick
import Miqvera

// The "SMART REMINDERS" section of Preferences: its own heading and card,
// apart from the page's busy and status state. The group makes its model
// unless one is handed in; without smart-reminder settings or a calendar
// source it is an empty box.
Item {
    id: root
    objectName: "smartRemindersGroup"

    property SmartRemindersDesktopViewModel viewModel: null
    readonly property SmartRemindersDesktopViewModel vm: viewModel ? viewModel : ownModel.item

    implicitWidth: 480
    implicitHeight: vm && vm.available ? content.implicitHeight : 0
    height: implicitHeight

    Loader {
        id: ownModel
        active: root.viewModel === null
        sourceComponent: Component { SmartRemindersDesktopViewModel {} }
        onLoaded: item.startLoad()
    }

    component SmartRow: Item {
        id: row
        property string glyph
        property string title
        property string subtitle
        property bool first: false
        default property alias below: belowHolder.data
        property alias trailing: trailingHolder.data

        width: parent ? parent.width : 0
        implicitHeight: Math.max(texts.height, 34) + 2 * 16

        Rectangle {
            visible: !row.first
            x: 16 + 34 + 14
            width: row.width - x
            height: 1
            color: Theme.desktopPalette.line
        }
        DesktopIconTile {
            x: 16
            y: 16
            icon: row.glyph
        }
        Column {
            id: texts
            x: 16 + 34 + 14
            y: 16
            width: row.width - x - 16 - (trailingHolder.width > 0 ? trailingHolder.width + 12 : 0)
            spacing: 3
            AppText {
                width: parent.width
                wrapMode: Text.Wrap
                text: row.title
                style: DesktopType.sans(14, 600)
                color: Theme.desktopPalette.text
            }
            AppText {
                width: parent.width
                wrapMode: Text.Wrap
                text: row.subtitle
                style: DesktopType.sans(12.5)
                color: Theme.desktopPalette.text3
            }
            Column {
                id: belowHolder
                width: parent.width
                topPadding: children.length > 0 ? 8 : 0
                spacing: 8
            }
        }
        Row {
            id: trailingHolder
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 16
            spacing: 8
        }
    }

    component SmartChip: Rectangle {
        id: chip
        property string label
        property bool selected
        signal tapped()

        implicitWidth: chipRow.implicitWidth + 2 * 12
        implicitHeight: 30
        radius: height / 2
        color: selected ? Theme.desktopPalette.positiveSoft : "transparent"
        border.width: selected ? 0 : 1
        border.color: Theme.desktopPalette.lineStrong
        Behavior on color { ColorAnimation { duration: 140 } }

        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            GlyphIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: chip.selected ? "check" : "plus"
                size: 14
                color: chip.selected ? Theme.desktopPalette.positiveText : Theme.desktopPalette.text3
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                style: DesktopType.sans(12.5, 600)
                color: chip.selected ? Theme.desktopPalette.positiveText : Theme.desktopPalette.text2
            }
        }
        DesktopPressable {
            radius: chip.radius
            Accessible.checkable: true
            Accessible.checked: chip.selected
            Accessible.name: chip.label + " smart reminder"
            onActivated: chip.tapped()
        }
    }

    Column {
        id: content
        visible: root.vm !== null && root.vm.available
        width: root.width
        spacing: 10

        AppText {
            text: "SMART REMINDERS"
            style: DesktopType.eyebrow()
            color: Theme.desktopPalette.text3
        }

        DesktopCard {
            width: parent.width
            padding: 0
            implicitHeight: rows.implicitHeight

            Column {
                id: rows
                width: parent.width

                SmartRow {
                    first: true
                    glyph: "calendar-dots"
                    title: "Calendar-aware reminders"
                    subtitle: "A second reminder after the azan that knows when your day gets busy, so you can pray in the gap."
                    trailing: AppSwitch {
                        id: enabledSwitch
                        objectName: "smartSwitch"
                        Accessible.name: "Calendar-aware reminders"
                        value: root.vm ? root.vm.switchOn : false
                        Connections {
                            target: enabledSwitch
                            enabled: root.vm !== null && !root.vm.loading
                            function onChanged(value) { root.vm.requestToggle(value) }
                        }
                    }
                }

                SmartRow {
                    objectName: "linkRow"
                    visible: root.vm !== null && root.vm.showLinkRow
                    height: visible ? implicitHeight : 0
                    glyph: "lock-simple"
                    title: "Calendar link"
                    subtitle: root.vm && root.vm.connected
                        ? "Connected. The link is stored on this computer only."
                        : "Paste the private address of your calendar. Miqvera reads only when your events start and end, never their titles or guests."

                    // Not connected: the form.
                    Column {
                        visible: root.vm !== null && !root.vm.connected
                        width: parent.width
                        spacing: 8

                        Rectangle {
                            width: parent.width
                            height: 38
                            radius: 10
                            color: Theme.desktopPalette.raised
                            border.width: 1
                            border.color: linkField.activeFocus ? Theme.desktopPalette.highlight : Theme.desktopPalette.lineStrong
                            DesktopFocusRing { shown: linkField.activeFocus; controlRadius: 10 }

                            TextInput {
                                id: linkField
                                objectName: "linkField"
                                anchors.left: parent.left
                                anchors.right: revealButton.left
                                anchors.leftMargin: 12
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                clip: true
                                font: DesktopType.sans(13).font
                                color: Theme.desktopPalette.text
                                selectionColor: Theme.desktopPalette.highlightSoft
                                echoMode: root.vm && root.vm.linkRevealed ? TextInput.Normal : TextInput.Password
                                passwordCharacter: "•"
                                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                                activeFocusOnTab: true
                                Accessible.role: Accessible.EditableText
                                Accessible.name: "Calendar link"
                                onAccepted: root.vm.requestConnect(text)

                                DesktopElidedText {
                                    visible: linkField.text.length === 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width
                                    elide: Text.ElideRight
                                    text: "https://calendar.google.com/calendar/ical/…/private-…/basic.ics"
                                    style: DesktopType.sans(13)
                                    color: Theme.desktopPalette.text3
                                }
                            }
                            Rectangle {
                                id: revealButton
                                objectName: "revealButton"
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                width: 28
                                height: 28
                                radius: 8
                                color: revealArea.hovered ? Theme.desktopPalette.fill : "transparent"
                                readonly property string tip: root.vm && root.vm.linkRevealed ? "Hide link" : "Show link"
                                GlyphIcon {
                                    anchors.centerIn: parent
                                    glyph: root.vm && root.vm.linkRevealed ? "eye-slash" : "eye"
                                    size: 16
                                }
                                DesktopPressable {
                                    id: revealArea
                                    radius: 8
                                    Accessible.name: revealButton.tip
                                    onActivated: root.vm.toggleReveal()
                                }
                                AppText {
                                    objectName: "revealTip"
                                    visible: revealArea.hovered || revealArea.activeFocus
                                    anchors.bottom: parent.top
                                    anchors.right: parent.right
                                    anchors.bottomMargin: 4
                                    text: revealButton.tip
                                    style: DesktopType.sans(11.5)
                                    color: Theme.desktopPalette.text2
                                }
                            }
                        }
                        DesktopButton {
                            id: connectButton
                            objectName: "connectButton"
                            label: "Connect"
                            variant: AppButtonVariant.Primary
                            size: AppButtonSize.Small
                            loading: root.vm !== null && root.vm.connecting
                            Connections {
                                target: connectButton
                                enabled: root.vm !== null && !root.vm.connecting
                                function onPressed() { root.vm.requestConnect(linkField.text) }
                            }
                        }
                        AppText {
                            objectName: "formStatus"
                            visible: root.vm !== null && root.vm.statusMessage.length > 0
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: root.vm ? root.vm.statusMessage : ""
                            style: DesktopType.sans(12.5)
                            color: root.vm && root.vm.statusIsError ? Theme.desktopPalette.danger : Theme.desktopPalette.positiveText
                        }
                        AppText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "Google Calendar: Settings, your calendar, \"Secret address in iCal format\". Outlook: Settings, Calendar, Shared calendars, Publish a calendar, then copy the ICS link."
                            style: DesktopType.sans(12)
                            color: Theme.desktopPalette.text3
                        }
                    }

                    // Connected: the status, "Check now" and "Remove link".
                    Item {
                        visible: root.vm !== null && root.vm.connected
                        width: parent.width
                        height: visible ? Math.max(connectedStatus.implicitHeight, connectedButtons.height) : 0
                        AppText {
                            id: connectedStatus
                            objectName: "connectedStatus"
                            width: parent.width - connectedButtons.width - 12
                            wrapMode: Text.Wrap
                            text: root.vm ? root.vm.statusMessage : ""
                            style: DesktopType.sans(12.5)
                            color: root.vm && root.vm.statusIsError ? Theme.desktopPalette.danger : Theme.desktopPalette.positiveText
                        }
                        Row {
                            id: connectedButtons
                            anchors.right: parent.right
                            spacing: 8
                            DesktopButton {
                                id: checkButton
                                objectName: "checkButton"
                                label: "Check now"
                                variant: AppButtonVariant.Secondary
                                size: AppButtonSize.Small
                                loading: root.vm !== null && root.vm.checking
                                Connections {
                                    target: checkButton
                                    enabled: root.vm !== null && !root.vm.checking
                                    function onPressed() { root.vm.requestCheck() }
                                }
                            }
                            DesktopButton {
                                objectName: "removeButton"
                                label: "Remove link"
                                variant: AppButtonVariant.Secondary
                                size: AppButtonSize.Small
                                onPressed: root.vm.requestDisconnect()
                            }
                        }
                    }
                }

                SmartRow {
                    visible: root.vm !== null && root.vm.enabled
                    height: visible ? implicitHeight : 0
                    glyph: "timer"
                    title: "Remind me"
                    subtitle: "How long after the azan, if you have not prayed"
                    DesktopSegmented {
                        objectName: "delaySegmented"
                        segments: root.vm ? root.vm.delayOptions : []
                        value: root.vm ? root.vm.delayMinutes : 15
                        onChanged: (value) => root.vm.requestDelay(value)
                    }
                }

                SmartRow {
                    visible: root.vm !== null && root.vm.enabled
                    height: visible ? implicitHeight : 0
                    glyph: "list-checks"
                    title: "For these prayers"
                    subtitle: "Fajr is off by default"
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: root.vm ? root.vm.prayerChips : []
                            SmartChip {
                                required property var modelData
                                objectName: "chip_" + modelData.prayer
                                label: modelData.label
                                selected: modelData.selected
                                onTapped: root.vm.requestPrayer(modelData.prayer, !modelData.selected)
                            }
                        }
                    }
                }

                SmartRow {
                    visible: root.vm !== null && root.vm.enabled && root.vm.hasTestAction
                    height: visible ? implicitHeight : 0
                    glyph: "sparkle"
                    title: "Try it"
                    subtitle: "Shows a sample reminder now, with its \"Remind me in 10 min\" button"
                    trailing: DesktopButton {
                        objectName: "testButton"
                        label: "Send test"
                        variant: AppButtonVariant.Secondary
                        size: AppButtonSize.Small
                        onPressed: root.vm.requestTest()
                    }
                    AppText {
                        objectName: "testMessage"
                        visible: root.vm !== null && root.vm.testMessage.length > 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: root.vm ? root.vm.testMessage : ""
                        style: DesktopType.sans(12.5)
                        color: root.vm && root.vm.testIsError ? Theme.desktopPalette.danger : Theme.desktopPalette.text2
                    }
                }
            }
        }
    }

    Connections {
        target: root.vm
        function onLinkAccepted() { linkField.clear() }
    }
}
