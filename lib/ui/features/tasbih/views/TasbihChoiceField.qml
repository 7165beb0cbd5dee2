import QtQuick
import QtQuick.Controls
import Miqvera

// A labelled drop-down of the tasbih dialogs; index -1 shows no choice.
Column {
    id: root

    property string label
    property var choices: []
    property int currentIndex: -1
    property string error
    // Each choice's glyph, when the choices carry one.
    property var glyphOf: null
    property var textOf: (choice) => choice
    readonly property Item box: combo
    signal chosen(int index)

    spacing: 4

    AppText {
        text: root.label
        style: AppTypography.base(600, 13)
        color: Theme.colors.textSecondary
    }
    ComboBox {
        id: combo
        objectName: root.objectName + "Box"
        width: root.width
        model: root.choices
        currentIndex: root.currentIndex
        displayText: currentIndex >= 0 ? root.textOf(root.choices[currentIndex]) : ""
        onActivated: (index) => root.chosen(index)
        font.pixelSize: 15
        contentItem: Row {
            leftPadding: 12
            spacing: 10
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.glyphOf !== null && combo.currentIndex >= 0
                name: visible ? root.glyphOf(root.choices[combo.currentIndex]) : ""
                size: 20
                color: Theme.colors.primary
            }
            AppText {
                objectName: root.objectName + "Text"
                anchors.verticalCenter: parent.verticalCenter
                text: combo.displayText
                style: AppTypography.base(400, 15)
                color: Theme.colors.textPrimary
            }
        }
        background: Rectangle {
            implicitHeight: 46
            radius: 12
            color: Qt.alpha(Theme.colors.textPrimary, 0.04)
            border.width: 1
            border.color: root.error.length > 0 ? Theme.colors.error : Qt.alpha(Theme.colors.textPrimary, 0.15)
        }
        delegate: ItemDelegate {
            required property var modelData
            required property int index
            objectName: root.objectName + "Choice" + index
            width: combo.width
            contentItem: Row {
                spacing: 10
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.glyphOf !== null
                    name: visible ? root.glyphOf(modelData) : ""
                    size: 20
                    color: Theme.colors.primary
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.textOf(modelData)
                    style: AppTypography.base(400, 15)
                    color: Theme.colors.textPrimary
                }
            }
        }
    }
    AppText {
        objectName: root.objectName + "Error"
        visible: root.error.length > 0
        width: root.width
        wrapMode: Text.Wrap
        text: root.error
        style: AppTypography.bodySmall
        color: Theme.colors.error
    }
}
