import QtQuick
import Miqvera

// One volume of the books grid: its cover, the download veil, the delete
// badge, the title and size, and the one action button.
Rectangle {
    id: root

    required property var row
    property BooksLibraryModel library
    property BookCardModel card: BookCardModel {
        library: root.library
        row: root.row
    }

    radius: 16
    color: Theme.dark ? "#1E1E1E" : "white"
    border.color: Qt.alpha(Theme.colors.textTertiary, Theme.dark ? 0 : 0.18)
    clip: true

    Component.onCompleted: card.start()

    Item {
        id: cover
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: texts.top
        anchors.bottomMargin: 8

        Rectangle {
            anchors.fill: parent
            color: Theme.dark ? "#424242" : "#E0E0E0"
        }
        NetworkImageLoader {
            id: loader
            url: root.card.coverUrl
        }
        Image {
            id: image
            objectName: root.objectName + "Cover"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            source: loader.source
            sourceSize.width: width * 2
        }
        AppSpinner {
            anchors.centerIn: parent
            visible: loader.status === NetworkImageLoader.Loading || image.status === Image.Loading
            size: 22
            strokeWidth: 2
            color: Theme.colors.textSecondary
        }
        AppIcon {
            objectName: root.objectName + "CoverIcon"
            anchors.centerIn: parent
            visible: loader.status === NetworkImageLoader.Failed || loader.status === NetworkImageLoader.None
                     || image.status === Image.Error
            name: "book"
            size: 40
            color: Theme.dark ? "#9E9E9E" : "#757575"
        }

        Rectangle {
            objectName: root.objectName + "Veil"
            visible: root.card.downloading
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.6)
            Column {
                anchors.centerIn: parent
                spacing: 6
                BookProgressRing {
                    anchors.horizontalCenter: parent.horizontalCenter
                    value: root.card.progress
                }
                AppText {
                    objectName: root.objectName + "Progress"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.card.progressText
                    style: AppTypography.base(700, 16)
                    color: "white"
                }
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Tap to cancel"
                    style: AppTypography.base(400, 11)
                    color: Qt.alpha("white", 0.8)
                }
            }
        }

        Rectangle {
            objectName: root.objectName + "Delete"
            visible: root.card.downloaded && !root.card.downloading
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: 32
            height: 32
            radius: 16
            color: Theme.dark ? "#2A2A2A" : "white"
            Accessible.role: Accessible.Button
            Accessible.name: "Delete"
            AppIcon {
                anchors.centerIn: parent
                name: "delete_outlined"
                size: 18
                color: "#C62828"
            }
            TapHandler {
                onTapped: root.card.requestDelete()
            }
        }
    }

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        spacing: 6

        AppText {
            objectName: root.objectName + "Title"
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
            text: root.card.title
            style: AppTypography.base(700, 14)
            color: Theme.colors.textPrimary
        }
        AppText {
            objectName: root.objectName + "Size"
            visible: root.card.sizeLabel.length > 0
            text: root.card.sizeLabel
            style: AppTypography.base(400, 11)
            color: "#9E9E9E"
        }
        Rectangle {
            id: action
            objectName: root.objectName + "Action"
            property string text: root.card.actionLabel
            width: parent.width
            height: 36
            radius: 10
            color: root.card.downloading ? Qt.alpha("#FF5252", 0.8)
                 : root.card.downloaded ? "#0A4D4E"
                 : Theme.dark ? "#424242" : "#EEEEEE"
            readonly property color ink: root.card.downloading || root.card.downloaded || Theme.dark ? "white" : "black"
            Accessible.role: Accessible.Button
            Accessible.name: root.card.actionLabel

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: "white"
                opacity: actionTap.pressed ? 0.16 : 0
            }
            Row {
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.card.actionIcon
                    size: 18
                    color: action.ink
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.card.actionLabel
                    style: AppTypography.base(600, 13)
                    color: action.ink
                }
            }
            TapHandler {
                id: actionTap
                onTapped: root.card.handleAction()
            }
        }
    }
}
