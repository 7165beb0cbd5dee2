import QtQuick
import Miqvera

// The configuration page's "Live Preview": a card in the theme's colours
// holding the drawing of the widget being configured, which follows each
// option as it changes. The drawing itself reads no theme.
ShadowedCard {
    id: card
    objectName: "widgetPreviewCard"

    property WidgetConfigModel config
    readonly property WidgetPreviewLook look: WidgetPreviewLook { config: card.config }

    padding: 16

    Column {
        id: body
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
