import QtQuick
import Miqvera

// The label above a picker of the Preferences page.
AppText {
    style: DesktopType.sans(13, 500)
    color: Theme.desktopPalette.text2
}
