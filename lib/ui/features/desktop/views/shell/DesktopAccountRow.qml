import QtQuick
import Miqvera

// The signed-in user at the foot of the sidebar, or a prompt to sign in from
// Preferences (or that this build has no accounts); a tap opens Preferences
// at the account.
Item {
    id: root
    objectName: "accountRow"

    property AccountRowModel model: AccountRowModel {}
    readonly property var palette: Theme.desktopPalette
    // The sidebar, whose entries Up and Down walk.
    property alias arrowGroup: pressable.arrowGroup
    signal tapped()

    implicitHeight: row.height + 12

    // Placed by bindings, in whole pixels as a row layout placed them: the
    // picture (or the sign-in glyph) and the names centred on the row, the
    // names taking the room the picture leaves.
    Item {
        id: row
        readonly property real namesHeight: accountName.height + (signInHint.visible ? signInHint.height : 0)

        x: 8
        y: parent.height - height
        width: Math.max(0, parent.width - 16)
        height: Math.max(32, avatar.visible ? avatar.height : 0, namesHeight)

        // Made only for a signed-in user: a signed-out start lays out no
        // initial and sets up no typeface for it.
        Loader {
            id: avatar
            y: Math.round((row.height - height) / 2)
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
            y: Math.round((row.height - height) / 2)
            width: 32
            height: 32
            radius: 16
            color: root.palette.fill
            border.width: 1
            border.color: root.palette.lineStrong
            GlyphIcon { anchors.centerIn: parent; glyph: "user-circle"; size: 18; color: root.palette.text2 }
        }
        DesktopElidedText {
            id: accountName
            objectName: "accountName"
            x: 32 + 10
            y: Math.round((row.height - row.namesHeight) / 2)
            width: Math.max(0, row.width - x)
            height: Math.ceil(implicitHeight)
            text: root.model.displayName
            style: DesktopType.sans(13, 500)
            color: root.palette.text
        }
        DesktopElidedText {
            id: signInHint
            objectName: "accountHint"
            visible: !root.model.signedIn
            x: accountName.x
            y: accountName.y + accountName.height
            width: accountName.width
            height: Math.ceil(implicitHeight)
            text: root.model.hint
            style: DesktopType.sans(11)
            color: root.palette.text3
        }
    }
    DesktopPressable {
        id: pressable
        objectName: "accountButton"
        radius: 10
        Accessible.name: root.model.spokenName
        onActivated: root.tapped()
    }
}
