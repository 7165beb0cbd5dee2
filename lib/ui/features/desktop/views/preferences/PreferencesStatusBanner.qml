import QtQuick
import Miqvera

// The page's one line of feedback: an error in the danger colour on a faint
// danger wash, anything else in the positive ink on its soft fill.
DesktopCard {
    id: root

    property string message
    property bool isError: false

    padding: 14
    height: label.implicitHeight + topPadding + bottomPadding
    color: isError ? Qt.rgba(Theme.desktopPalette.danger.r, Theme.desktopPalette.danger.g,
                             Theme.desktopPalette.danger.b, 0.10)
                   : Theme.desktopPalette.positiveSoft
    borderWidth: 0
    // Qt 6.4 has no live-region announcement; the role and name at least let
    // a screen reader find the message.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    AppText {
        id: label
        objectName: "statusText"
        width: parent.width
        wrapMode: Text.Wrap
        text: root.message
        style: DesktopType.sans(13, 500)
        color: root.isError ? Theme.desktopPalette.danger : Theme.desktopPalette.positiveText
    }
}
