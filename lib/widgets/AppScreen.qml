import QtQuick
import QtQuick.Controls
import Miqvera

// A page of the phone-style screens: a top bar with the title and actions
// on the page's background, and the body below it. On a page stack (the
// phone navigator's too) it shows a back arrow when there is a page to go
// back to.
Item {
    id: root

    property string title
    // Room above the bar (a phone's status bar).
    property real topInset: 0
    property list<Item> actions
    default property alias body: bodySlot.data

    // The phone navigator's pages sit inside its own wrappers, where the
    // stack's attached index does not reach.
    readonly property bool _canGoBack: StackView.index > 0 || (PhoneNavigator.canPop && PhoneNavigator.holds(root))

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    Item {
        id: bar
        y: root.topInset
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
