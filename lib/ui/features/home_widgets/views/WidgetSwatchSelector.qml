import QtQuick
import Miqvera

// Choices as circles spread across one card, each labelled. Colour circles
// are the colour itself, the chosen one ringed, glowing and checked; text
// colours show "Abc" on their sample ground, the chosen one ringed in primary.
AppCard {
    id: root

    property WidgetConfigOptionListModel options
    property bool textSamples: false

    implicitHeight: swatches.height + 2 * padding

    // One row while every label fits its share; otherwise the circles take
    // the widest label's room and go on as many rows as they need.
    Flow {
        id: swatches
        width: parent.width
        readonly property real widestLabel: {
            let widest = 0
            for (let i = 0; i < cells.count; ++i) {
                const cell = cells.itemAt(i)
                if (cell)
                    widest = Math.max(widest, cell.labelWidth)
            }
            return widest
        }
        readonly property int perRow: Math.max(1, Math.min(root.options ? root.options.count : 1,
                                                            Math.floor(width / Math.max(48, widestLabel + 6))))
        Repeater {
            id: cells
            model: root.options
            Item {
                id: swatch
                required property int index
                required property string optionId
                required property string label
                required property color swatchColor
                required property color sampleBackground
                required property bool selected

                objectName: root.objectName + "_" + optionId
                readonly property real labelWidth: swatchLabel.implicitWidth
                width: swatches.width / swatches.perRow
                height: Math.max(74, 44 + 8 + swatchLabel.implicitHeight)
                Accessible.role: Accessible.Button
                Accessible.name: label
                Accessible.checked: selected

                SoftShadow {
                    anchors.fill: circle
                    visible: swatch.selected && !root.textSamples
                    radius: width / 2
                    color: AppColors.withOpacity(swatch.swatchColor, 0.5)
                    blur: 10
                }
                Rectangle {
                    id: circle
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 44
                    height: 44
                    radius: 22
                    color: root.textSamples ? swatch.sampleBackground : swatch.swatchColor
                    border.width: swatch.selected ? 3 : 1
                    border.color: {
                        if (root.textSamples)
                            return swatch.selected ? Theme.colors.primary : Qt.rgba(0.5, 0.5, 0.5, 0.5)
                        return swatch.selected ? Theme.colors.textPrimary
                                               : AppColors.withOpacity(Theme.colors.textTertiary, 0.3)
                    }
                    AppText {
                        visible: root.textSamples
                        anchors.centerIn: parent
                        text: "Abc"
                        style: AppTypography.base(700, 13)
                        color: swatch.swatchColor
                    }
                    AppIcon {
                        visible: swatch.selected && !root.textSamples
                        anchors.centerIn: parent
                        name: "check"
                        size: 20
                        color: AppColors.textOn(swatch.swatchColor)
                    }
                }
                AppText {
                    id: swatchLabel
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    text: swatch.label
                    style: AppTypography.base(swatch.selected ? 600 : 400, 11)
                    color: swatch.selected ? Theme.colors.textPrimary : Theme.colors.textSecondary
                }
                TapHandler { onTapped: root.options.choose(swatch.index) }
            }
        }
    }
}
