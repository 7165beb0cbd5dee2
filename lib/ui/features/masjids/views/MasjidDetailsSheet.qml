import QtQuick
import Miqvera

// A mosque's details in a sheet that rises from the bottom over a scrim:
// name, address, distance, wheelchair access when known, and "Navigate".
Item {
    id: sheet

    property var row
    property bool open: false
    signal dismissed()
    signal navigate()

    // The row stays shown while the sheet slides away.
    property var _shown
    onRowChanged: if (row) _shown = row
    // Until its first opening the sheet is not even sliding (its height
    // settling at the start moves the panel).
    property bool _opened: false
    onOpenChanged: if (open) _opened = true

    visible: open || (_opened && panel.y < height)

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: sheet.open ? 0.4 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        MouseArea {
            anchors.fill: parent
            enabled: sheet.open
            onClicked: sheet.dismissed()
        }
    }

    Rectangle {
        id: panel
        objectName: "masjidSheetPanel"
        width: parent.width
        height: content.height + 24 + PhoneSystem.safeBottom
        y: sheet.open ? sheet.height - height : sheet.height
        Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        radius: 24
        color: Theme.colors.backgroundCard
        // Square lower corners under the rounded top.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
        MouseArea { anchors.fill: parent }

        Column {
            id: content
            x: 24
            y: 12
            width: parent.width - 48
            spacing: 14

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 4
                radius: 2
                color: Qt.alpha(Theme.colors.textTertiary, 0.35)
            }
            AppText {
                objectName: "masjidSheetName"
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet._shown ? sheet._shown.name : ""
                style: AppTypography.base(700, 22)
                color: Theme.colors.textPrimary
            }
            Row {
                width: parent.width
                spacing: 6
                AppIcon {
                    name: "location_on"
                    size: 18
                    color: Theme.colors.textSecondary
                }
                AppText {
                    width: parent.width - 24
                    wrapMode: Text.Wrap
                    text: sheet._shown ? sheet._shown.address : ""
                    style: AppTypography.base(400, 14)
                    color: Theme.colors.textSecondary
                }
            }
            MasjidDetailRow {
                objectName: "masjidSheetDistance"
                width: parent.width
                icon: "near_me"
                label: "Distance"
                value: sheet._shown ? sheet._shown.distance : ""
                tint: Theme.colors.primary
            }
            MasjidDetailRow {
                objectName: "masjidSheetWheelchair"
                visible: sheet._shown ? sheet._shown.wheelchairKnown : false
                width: parent.width
                icon: "accessible"
                label: "Wheelchair Access"
                value: sheet._shown ? sheet._shown.wheelchairText : ""
                tint: sheet._shown && sheet._shown.wheelchairAvailable ? "#2E7D32" : Theme.colors.textTertiary
            }
            AppButton {
                objectName: "masjidSheetNavigate"
                fullWidth: true
                icon: "directions"
                label: "Navigate"
                onPressed: sheet.navigate()
            }
        }
    }
}
