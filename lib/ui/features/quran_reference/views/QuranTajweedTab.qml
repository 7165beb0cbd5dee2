import QtQuick
import QtQuick.Controls
import Miqvera

// The Tajweed tab: a spinner until the rules are there, then one card per
// rule with its explanation, its example ayah and the example's button.
Item {
    id: root

    property QuranReferenceModel model

    AppSpinner {
        objectName: "quranRulesSpinner"
        anchors.centerIn: parent
        visible: !root.model.rulesReady
    }

    ListView {
        id: list
        objectName: "quranRuleList"
        visible: root.model.rulesReady
        anchors.fill: parent
        clip: true
        model: root.model.rules
        topMargin: 12
        bottomMargin: 16
        spacing: 12
        boundsBehavior: Flickable.StopAtBounds

        delegate: Item {
            id: card
            required property int index
            required property string ruleId
            required property string title
            required property string description
            required property string exampleAyah
            required property string exampleReference
            required property bool loading
            required property bool playing
            required property string buttonTooltip
            required property bool hasRecording

            objectName: "quranRuleCard_" + ruleId
            width: list.width
            height: column.height + 32

            Rectangle {
                x: 16
                width: parent.width - 32
                height: parent.height
                radius: 12
                color: Theme.colors.backgroundCard
            }
            Column {
                id: column
                x: 32
                y: 16
                width: parent.width - 64
                spacing: 10

                Item {
                    width: parent.width
                    height: Math.max(titleText.implicitHeight, 40)
                    QuranText {
                        id: titleText
                        objectName: "quranRuleTitle"
                        anchors.left: parent.left
                        anchors.right: button.left
                        anchors.rightMargin: button.visible ? 8 : 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.title
                        textFormat: Text.PlainText
                        size: 14
                        weight: 600
                        color: Theme.colors.textPrimary
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                    }
                    Item {
                        id: button
                        objectName: "quranRuleButton"
                        property string tooltip: card.buttonTooltip
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.hasRecording
                        width: visible ? 40 : 0
                        height: 40
                        Accessible.role: Accessible.Button
                        Accessible.name: card.buttonTooltip
                        AppSpinner {
                            objectName: "quranRuleSpinner"
                            anchors.centerIn: parent
                            visible: card.loading
                            size: 21
                            strokeWidth: 2
                        }
                        AppIcon {
                            objectName: "quranRuleIcon"
                            anchors.centerIn: parent
                            visible: !card.loading
                            name: card.playing ? "stop_circle" : "play_circle"
                            size: 30
                            color: Theme.colors.primary
                        }
                        TapHandler { onTapped: root.model.playRule(card.index) }
                        ToolTip.visible: hover.hovered
                        ToolTip.text: card.buttonTooltip
                        HoverHandler { id: hover }
                    }
                }
                QuranText {
                    objectName: "quranRuleDescription"
                    width: parent.width
                    text: card.description
                    textFormat: Text.PlainText
                    size: 11.5
                    lineHeight: 11.5 * 1.45
                    weight: 400
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Qt.alpha(Theme.colors.textTertiary, 0.16)
                }
                Text {
                    objectName: "quranRuleExample"
                    width: parent.width
                    text: card.exampleAyah
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignRight
                    font.family: AppFonts.quran
                    font.pixelSize: 26 * QuranKit.textScale
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 26 * 1.7 * QuranKit.textScale
                    color: Theme.colors.textPrimary
                }
                Item {
                    width: parent.width
                    height: Math.max(offline.height, reference.implicitHeight)
                    QuranText {
                        id: reference
                        objectName: "quranRuleReference"
                        anchors.left: parent.left
                        anchors.right: offline.visible ? offline.left : parent.right
                        anchors.rightMargin: offline.visible ? 8 : 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.exampleReference
                        textFormat: Text.PlainText
                        size: 11.5
                        weight: 500
                        color: Theme.colors.textSecondary
                    }
                    Row {
                        id: offline
                        objectName: "quranRuleOffline"
                        visible: card.hasRecording
                        anchors.right: parent.right
                        spacing: 4
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "offline_pin"
                            size: 14
                            color: Theme.colors.textTertiary
                        }
                        QuranText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Audio available offline"
                            size: 10.5
                            weight: 400
                            color: Theme.colors.textTertiary
                        }
                    }
                }
            }
        }
    }
}
