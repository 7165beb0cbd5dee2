import QtQuick
import Miqvera

// A button drawn as an outline in the primary colour, for the quieter of two
// choices ("Continue" under the permissions, "Cancel" beside "Apply Theme").
Item {
    id: root

    property string label
    property color color: Theme.colors.primary

    signal pressed()

    implicitWidth: labelText.implicitWidth + 40
    implicitHeight: 48
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.pressed()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: AppColors.withOpacity(root.color, tap.pressed ? 0.12 : 0)
        border.width: 1.5
        border.color: root.color
    }
    AppText {
        id: labelText
        objectName: "outlinedButtonLabel"
        anchors.centerIn: parent
        text: root.label
        style: AppTypography.base(600, 15)
        color: root.color
    }
    TapHandler {
        id: tap
        onTapped: root.pressed()
    }
}
