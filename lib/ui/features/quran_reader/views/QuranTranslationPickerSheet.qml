import QtQuick
import QtQuick.Controls
import Miqvera

// "Select Translation": the whole offer's count, a search over name,
// language and author, and the rows with their language badge; the one in
// use is marked. A tap closes the sheet with the translation's id.
Rectangle {
    id: root
    objectName: "quranTranslationPickerSheet"

    property var translations: []
    property int currentId: 0

    implicitHeight: (parent && parent.parent ? parent.parent.height : 844) * 0.85
    radius: 28
    color: Theme.dark ? "#1E2422" : "white"

    QuranTranslationPicker {
        id: picker
        translations: root.translations
        currentId: root.currentId
        search: searchField.text
    }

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
    Item {
        id: header
        x: 20
        y: 26
        width: parent.width - 40
        height: 40
        QuranText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Select Translation"
            size: 18
            weight: 700
            color: Theme.colors.textPrimary
        }
        QuranText {
            objectName: "quranTranslationCount"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: picker.countLabel
            size: 12
            color: Theme.colors.textSecondary
        }
    }
    TextField {
        id: searchField
        objectName: "quranTranslationSearch"
        anchors.top: header.bottom
        anchors.topMargin: 8
        x: 20
        width: parent.width - 40
        placeholderText: "Search language or translator..."
        placeholderTextColor: Theme.colors.textSecondary
        color: Theme.colors.textPrimary
        font.family: AppFonts.poppins
        font.pixelSize: 14
        leftPadding: 44
        topPadding: 12
        bottomPadding: 12
        background: Rectangle {
            radius: 12
            color: Qt.alpha(Theme.colors.textPrimary, 0.05)
            AppIcon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: Theme.colors.textSecondary
            }
        }
    }
    ListView {
        id: list
        objectName: "quranTranslationList"
        anchors.top: searchField.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: PhoneSystem.safeBottom
        clip: true
        model: picker
        delegate: Item {
            id: row
            required property int index
            required property int translationId
            required property string name
            required property string subtitle
            required property string badge
            required property bool current
            objectName: "quranTranslationRow_" + translationId
            width: list.width
            height: 64
            Accessible.role: Accessible.Button
            Accessible.name: name
            Accessible.checked: current
            Rectangle {
                id: badgeBox
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 32
                radius: 8
                color: row.current ? Qt.alpha(Theme.colors.primary, 0.15) : Qt.alpha(Theme.colors.textPrimary, 0.06)
                QuranText {
                    objectName: "quranTranslationBadge"
                    anchors.centerIn: parent
                    text: row.badge
                    size: 11
                    weight: 700
                    color: row.current ? Theme.colors.primary : Theme.colors.textSecondary
                }
            }
            Column {
                anchors.left: badgeBox.right
                anchors.leftMargin: 14
                anchors.right: check.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                QuranText {
                    width: parent.width
                    text: row.name
                    size: 15
                    weight: row.current ? 600 : 500
                    color: row.current ? Theme.colors.primary : Theme.colors.textPrimary
                }
                QuranText {
                    width: parent.width
                    text: row.subtitle
                    size: 12
                    color: Theme.colors.textSecondary
                }
            }
            AppIcon {
                id: check
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                visible: row.current
                width: row.current ? 22 : 0
                name: "check_circle"
                size: 22
                color: Theme.colors.primary
            }
            TapHandler {
                // Held from the press on, so that the page under the sheet never sees it.
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: PhoneNavigator.closeModalOf(root, row.translationId)
            }
        }
    }
}
