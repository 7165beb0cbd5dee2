import QtQuick
import Miqvera

// The configuration page's "Live Preview": a card in the theme's colours
// holding the drawing of the widget being configured, which follows each
// option as it changes. The drawing itself reads no theme.
Item {
    id: card
    objectName: "widgetPreviewCard"

    property WidgetConfigModel config
    readonly property WidgetPreviewLook look: WidgetPreviewLook { config: card.config }
    readonly property real padding: 16

    implicitHeight: body.height + 2 * padding

    BlurredShadow {
        x: -margin
        y: -margin
        width: parent.width + 2 * margin
        height: parent.height + 2 * margin
        margin: 24
        radius: 20
        blur: 16
        offsetY: 4
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.15 : 0.04)
    }
    Rectangle {
        objectName: "widgetPreviewCardSurface"
        anchors.fill: parent
        radius: 20
        color: Theme.colors.backgroundCard
    }

    Column {
        id: body
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: 16

        Rectangle {
            objectName: "livePreviewChip"
            width: chipText.implicitWidth + 20
            height: chipText.implicitHeight + 8
            radius: 8
            color: AppColors.withOpacity(Theme.colors.primary, 0.1)
            AppText {
                id: chipText
                anchors.centerIn: parent
                text: "Live Preview"
                style: AppTypography.base(600, 12)
                color: Theme.colors.primary
            }
        }

        Item {
            id: preview
            objectName: "widgetPreview"
            anchors.horizontalCenter: parent.horizontalCenter
            width: card.look.fullWidth ? body.width : card.look.width
            height: card.look.rowsHeight ? design.implicitHeight : card.look.height

            PreviewBackdrop {
                objectName: "widgetPreviewBackdrop"
                anchors.fill: parent
                background: card.look.background
                radius: card.look.radius
                ghostText: card.look.ghost.visible ? card.look.ghost.text : ""
                ghostFont: card.look.ghost.style.font
                ghostColor: card.look.ghost.color
                ghostAtBottom: card.look.ghostAtBottom
                ghostOffset: card.look.ghostOffset
            }
            Loader {
                id: design
                width: parent.width
                height: card.look.rowsHeight ? implicitHeight : parent.height
                sourceComponent: {
                    switch (card.look.design) {
                    case WidgetPreviewDesign.Split: return split
                    case WidgetPreviewDesign.Bar: return bar
                    case WidgetPreviewDesign.Ring: return ring
                    case WidgetPreviewDesign.Large: return large
                    case WidgetPreviewDesign.LargeB: return largeB
                    case WidgetPreviewDesign.HijriDate: return hijriDate
                    case WidgetPreviewDesign.DailyDua: return dailyDua
                    case WidgetPreviewDesign.Names: return names
                    case WidgetPreviewDesign.SmallLock: return smallLock
                    case WidgetPreviewDesign.LockHorizontal: return largeLock
                    case WidgetPreviewDesign.LockVertical: return largeLock
                    default: return null
                    }
                }
            }
        }
    }

    Component { id: split; WidgetPreviewSplit { look: card.look } }
    Component { id: bar; WidgetPreviewBar { look: card.look } }
    Component { id: ring; WidgetPreviewRing { look: card.look } }
    Component { id: large; WidgetPreviewLarge { look: card.look } }
    Component { id: largeB; WidgetPreviewLargeB { look: card.look } }
    Component { id: hijriDate; WidgetPreviewHijriDate { look: card.look } }
    Component { id: dailyDua; WidgetPreviewDailyDua { look: card.look } }
    Component { id: names; WidgetPreviewNames { look: card.look } }
    Component { id: smallLock; WidgetPreviewSmallLock { look: card.look } }
    Component { id: largeLock; WidgetPreviewLargeLock { look: card.look } }
}
