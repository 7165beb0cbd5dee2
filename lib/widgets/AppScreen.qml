import QtQuick
import QtQuick.Controls
import Miqvera

// A page of the phone-style screens: a top bar with the title and actions
// on the page's background, and the body below it. On a page stack it shows
// a back arrow when there is a page to go back to.
Item {
    id: root

    property string title
    property list<Item> actions
    default property alias body: bodySlot.data

    readonly property bool _canGoBack: StackView.index > 0

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Item {
        id: bar
        width: parent.width
        height: 56

        Item {
            id: back
            visible: root._canGoBack
            x: 4
            width: visible ? 48 : 0
            height: parent.height
            AppIcon {
                anchors.centerIn: parent
                name: "arrow_back"
                color: Theme.colors.textPrimary
            }
            TapHandler { onTapped: AppKit.goBack(root) }
        }
        AppText {
            objectName: "screenTitle"
            x: root._canGoBack ? back.x + back.width + 8 : 16
            width: actionRow.x - x - 8
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: root.title
            style: AppTypography.headlineMedium
            color: Theme.colors.textPrimary
        }
        Row {
            id: actionRow
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            children: root.actions
        }
    }

    Item {
        id: bodySlot
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
