import QtQuick
import Miqvera

// "Select Dhikr": the enabled dhikr in counter order with today's done ones
// marked, the current one outlined, and the done/total badge; a tap closes
// the sheet with the row's position.
Rectangle {
    id: root
    objectName: "tasbihSelectorSheet"

    property var rows: []
    property string progressText: "0/0"
    property bool allDone: false
    readonly property color success: Theme.colors.success

    implicitHeight: (parent && parent.parent ? parent.parent.height : 844) * 0.6
    radius: 24
    color: Theme.colors.backgroundCard

    Rectangle {
        // The drag handle.
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: 40
        height: 4
        radius: 2
        color: Qt.alpha(Theme.colors.textSecondary, 0.4)
    }

    Row {
        id: title
        anchors.horizontalCenter: parent.horizontalCenter
        y: 32
        spacing: 10
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Select Dhikr"
            style: AppTypography.base(700, 20)
            color: Theme.colors.textPrimary
        }
        Rectangle {
            objectName: "tasbihSelectorBadge"
            readonly property color ink: root.allDone ? root.success : Theme.colors.primary
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + 20
            height: 26
            radius: 13
            color: Qt.alpha(ink, 0.12)
            AppText {
                id: badgeText
                objectName: "tasbihSelectorProgress"
                anchors.centerIn: parent
                text: root.progressText
                style: AppTypography.base(700, 13)
                color: parent.ink
            }
        }
    }

    ListView {
        id: list
        objectName: "tasbihSelectorList"
        anchors.top: title.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: PhoneSystem.safeBottom
        leftMargin: 16
        rightMargin: 16
        bottomMargin: 16
        spacing: 8
        clip: true
        model: root.rows
        delegate: Rectangle {
            id: row
            required property var modelData
            readonly property color ink: modelData.done ? root.success : Theme.colors.primary
            objectName: "tasbihSelectorRow_" + modelData.id
            width: list.width - 32
            height: 76
            radius: 14
            color: modelData.current ? Qt.alpha(Theme.colors.primary, 0.1)
                 : modelData.done ? Qt.alpha(root.success, 0.06) : Theme.colors.background
            border.width: modelData.current || modelData.done ? 2 : 0
            border.color: modelData.current ? Theme.colors.primary : Qt.alpha(root.success, 0.3)
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name

            Rectangle {
                id: leading
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 12
                color: Qt.alpha(row.ink, 0.1)
                AppIcon {
                    objectName: "tasbihSelectorGlyph"
                    anchors.centerIn: parent
                    name: row.modelData.glyph
                    size: 22
                    color: row.ink
                }
            }
            Column {
                anchors.left: leading.right
                anchors.leftMargin: 12
                anchors.right: targetPill.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                AppText {
                    width: parent.width
                    elide: Text.ElideRight
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    style: AppTypography.base(600, 15)
                    color: row.modelData.done ? root.success : Theme.colors.textPrimary
                }
                Row {
                    width: parent.width
                    spacing: 8
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - (pill.visible ? pill.width + 8 : 0))
                        elide: Text.ElideRight
                        text: row.modelData.arabicText
                        textFormat: Text.PlainText
                        font.family: AppFonts.quran
                        font.pixelSize: 18
                        horizontalAlignment: Text.AlignLeft
                        color: Theme.colors.textSecondary
                    }
                    Rectangle {
                        id: pill
                        objectName: "tasbihSelectorCategory"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.modelData.categoryName.length > 0
                        width: pillText.implicitWidth + 12
                        height: 20
                        radius: 10
                        color: Qt.alpha(Theme.colors.textSecondary, 0.12)
                        AppText {
                            id: pillText
                            anchors.centerIn: parent
                            text: row.modelData.categoryName
                            textFormat: Text.PlainText
                            style: AppTypography.base(500, 11)
                            color: Theme.colors.textSecondary
                        }
                    }
                }
            }
            Rectangle {
                id: targetPill
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: targetText.implicitWidth + 16
                height: 26
                radius: 13
                color: Qt.alpha(row.ink, 0.12)
                AppText {
                    id: targetText
                    anchors.centerIn: parent
                    text: row.modelData.targetText
                    style: AppTypography.base(700, 13)
                    color: row.ink
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: PhoneNavigator.closeModalOf(root, row.modelData.index)
            }
        }
    }
}
