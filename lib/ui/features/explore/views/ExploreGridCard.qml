import QtQuick
import Miqvera

// A feature as a square card of the grid: a larger tinted icon and the
// title centred under it, on two lines at most.
AppCard {
    id: root

    property var tile

    signal tapped()

    padding: 12
    height: width
    Accessible.role: Accessible.Button
    Accessible.name: tile.title

    Column {
        anchors.centerIn: parent
        width: root.width - 2 * root.padding
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            radius: 16
            color: AppColors.withOpacity(Theme.colors.primary, 0.1)
            AppIcon {
                anchors.centerIn: parent
                name: root.tile.icon
                size: 30
                color: Theme.colors.primary
            }
        }
        AppText {
            objectName: "gridTitle_" + root.tile.id
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: root.tile.title
            style: AppTypography.base(600, 14)
            color: Theme.colors.textPrimary
        }
    }
    TapHandler {
        onTapped: root.tapped()
    }
}
