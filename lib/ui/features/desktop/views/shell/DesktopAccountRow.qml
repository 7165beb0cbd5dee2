import QtQuick
import QtQuick.Layouts
import Miqvera

// The signed-in user at the foot of the sidebar, or a prompt to sign in from
// Preferences; a tap opens Preferences at the account.
Item {
    id: root
    objectName: "accountRow"

    property AccountRowModel model: AccountRowModel {}
    readonly property var palette: Theme.desktopPalette
    // The sidebar, whose entries Up and Down walk.
    property alias arrowGroup: pressable.arrowGroup
    signal tapped()

    implicitHeight: row.implicitHeight + 12

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 10

        // Made only for a signed-in user: a signed-out start lays out no
        // initial and sets up no typeface for it.
        Loader {
            active: root.model.signedIn
            visible: active
            sourceComponent: DesktopAvatar {
                size: 32
                displayName: root.model.displayName
                pictureUrl: root.model.avatarUrl
            }
        }
        Rectangle {
            visible: !root.model.signedIn
            implicitWidth: 32
            implicitHeight: 32
            radius: 16
            color: root.palette.fill
            border.width: 1
            border.color: root.palette.lineStrong
            GlyphIcon { anchors.centerIn: parent; glyph: "user-circle"; size: 18; color: root.palette.text2 }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            DesktopElidedText {
                objectName: "accountName"
                Layout.fillWidth: true
                text: root.model.displayName
                style: DesktopType.sans(13, 500)
                color: root.palette.text
            }
            DesktopElidedText {
                visible: !root.model.signedIn
                Layout.fillWidth: true
                text: "Sign in from Preferences"
                style: DesktopType.sans(11)
                color: root.palette.text3
            }
        }
    }
    DesktopPressable {
        id: pressable
        objectName: "accountButton"
        radius: 10
        Accessible.name: root.model.signedIn ? root.model.displayName + ", account in Preferences"
                                             : "Not signed in. Sign in from Preferences"
        onActivated: root.tapped()
    }
}
