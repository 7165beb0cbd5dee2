import QtQuick
import Miqvera

// The tafsir sources in the table's order, each with its language, the one
// in use checked; a tap closes the picker with the source's id. The
// reader's picker is a titled card of its own colours.
Rectangle {
    id: root
    objectName: "quranTafsirSourcePicker"

    property string title
    property var rows: []
    property bool readerStyle: false

    implicitHeight: Math.min(list.y + list.implicitHeight + PhoneSystem.safeBottom + 16, Window.height * 0.85)
    radius: 28
    color: !readerStyle ? Theme.colors.backgroundCard : Theme.dark ? "#1A1A1A" : "white"

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.radius
        color: parent.color
    }
    Rectangle {
        // The drag handle.
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 36
        height: 4
        radius: 2
        color: Qt.alpha(Theme.colors.textSecondary, 0.4)
    }
    QuranText {
        id: heading
        objectName: "quranTafsirPickerTitle"
        x: 20
        y: 28
        width: parent.width - 40
        visible: root.title.length > 0
        height: visible ? implicitHeight : 0
        text: root.title
        size: 16
        weight: 700
        color: Theme.colors.textPrimary
    }
    Flickable {
        id: list
        y: heading.y + heading.height + 8
        width: parent.width
        height: parent.height - y - PhoneSystem.safeBottom - 16
        implicitHeight: rowsColumn.implicitHeight
        contentHeight: rowsColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: rowsColumn
            width: list.width
            Repeater {
                model: root.rows
                Item {
                    id: row
                    required property var modelData
                    objectName: "quranTafsirSource_" + modelData.id
                    width: rowsColumn.width
                    height: 58
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title
                    Accessible.checked: modelData.selected
                    Rectangle {
                        anchors.fill: parent
                        color: row.modelData.selected ? Qt.alpha(Theme.colors.primary, 0.06) : "transparent"
                    }
                    Column {
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        anchors.right: check.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        QuranText {
                            width: parent.width
                            text: row.modelData.title
                            size: 14
                            weight: row.modelData.selected ? 600 : 400
                            color: row.modelData.selected ? Theme.colors.primary : Theme.colors.textPrimary
                        }
                        QuranText {
                            width: parent.width
                            text: row.modelData.language
                            size: 11
                            color: Theme.colors.textTertiary
                        }
                    }
                    AppIcon {
                        id: check
                        objectName: "quranTafsirSourceCheck"
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.modelData.selected
                        name: root.readerStyle ? "check_rounded" : "check_circle_rounded"
                        size: 20
                        color: Theme.colors.primary
                    }
                    TapHandler {
                        // Held from the press on, so that the sheet under the picker never sees it.
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: PhoneNavigator.closeModalOf(root, row.modelData.id)
                    }
                }
            }
        }
    }
}
