import QtQuick
import Miqvera

// "Sign In Required": the reason, a button per provider and Cancel. It closes
// with true once a sign-in has started; a swipe down closes it with false.
Rectangle {
    id: root
    objectName: "signInSheet"

    property string message
    property SignInSheetModel model: SignInSheetModel { view: root }
    readonly property color teal: "#00897B"
    // The teal a shade darker for words: the outline's own teal is 4.3:1 on
    // the white sheet, short of 4.5.
    readonly property color tealText: "#008577"

    implicitHeight: column.height + 28 + PhoneSystem.safeBottom
    color: "white"
    radius: 24

    // The lower corners are square: only the top ones show rounded.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.radius
        color: root.color
    }

    DragHandler {
        id: swipe
        target: null
        yAxis.enabled: true
        xAxis.enabled: false
        onActiveChanged: {
            if (!active && translation.y > 60)
                root.model.dismiss()
        }
    }

    Column {
        id: column
        x: 24
        y: 12
        width: root.width - 48
        spacing: 0

        Rectangle {
            objectName: "sheetHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: "#D0D5DD"
        }
        Item { width: 1; height: 24 }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: Qt.rgba(0, 0x89 / 255, 0x7B / 255, 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: "lock_open_rounded"
                size: 30
                color: root.teal
            }
        }
        Item { width: 1; height: 16 }
        AppText {
            objectName: "sheetTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Sign In Required"
            style: AppTypography.base(700, 20)
            color: "#111827"
        }
        Item { width: 1; height: 8 }
        AppText {
            objectName: "sheetReason"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.message
            style: AppTypography.base(400, 14)
            color: "#6B7280"
        }
        Item { width: 1; height: 24 }
        AppText {
            objectName: "sheetAccountsUnavailable"
            visible: !root.model.accountsAvailable
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.model.accountsUnavailableText
            style: AppTypography.base(600, 15)
            color: "#111827"
        }
        SignInSheetButton {
            objectName: "sheetApple"
            visible: root.model.accountsAvailable
            width: parent.width
            inert: root.model.busy
            loading: root.model.pendingProvider === "apple"
            fillColor: "#111111"
            textColor: "white"
            glyph: "apple-logo"
            label: "Sign in with Apple"
            onTapped: root.model.signInWithApple()
        }
        Item { width: 1; height: 12 }
        SignInSheetButton {
            objectName: "sheetGoogle"
            visible: root.model.accountsAvailable
            width: parent.width
            inert: root.model.busy
            loading: root.model.pendingProvider === "google"
            fillColor: "white"
            textColor: root.tealText
            borderColor: root.teal
            googleMark: true
            label: "Sign in with Google"
            onTapped: root.model.signInWithGoogle()
        }
        Item { width: 1; height: 8 }
        Item {
            objectName: "sheetCancel"
            width: parent.width
            height: 44
            AppText {
                objectName: "sheetCancelLabel"
                anchors.centerIn: parent
                text: "Cancel"
                style: AppTypography.base(500, 15)
                color: "#6B7280"
            }
            TapHandler {
                enabled: !root.model.busy
                onTapped: root.model.dismiss()
            }
        }
    }
}
