import QtQuick
import Miqvera

// A rounded card around its content: surface and outlined on the card
// colour, tinted on the secondary background; outlined has a hairline
// border instead of the soft shadow.
Item {
    id: root

    property int variant: AppCardVariant.Surface
    property real padding: 16
    default property alias content: container.data

    implicitWidth: container.childrenRect.width + 2 * padding
    implicitHeight: container.childrenRect.height + 2 * padding

    SoftShadow {
        anchors.fill: parent
        visible: root.variant !== AppCardVariant.Outlined
        radius: 16
        color: Qt.rgba(0, 0, 0, 0.04)
        offsetY: 1
        blur: 4
    }
    Rectangle {
        objectName: "cardSurface"
        anchors.fill: parent
        radius: 16
        color: root.variant === AppCardVariant.Tinted ? Theme.colors.backgroundSecondary : Theme.colors.backgroundCard
        border.width: root.variant === AppCardVariant.Outlined ? 1 : 0
        border.color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2)
    }
    Item {
        id: container
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: root.height - 2 * root.padding
    }
}
