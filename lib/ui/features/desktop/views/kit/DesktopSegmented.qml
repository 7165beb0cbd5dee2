import QtQuick
import Miqvera

// A row of segments on a pill track, one of them selected. `segments` is a
// list of { value, label }, each with an optional label `size` in pixels and
// an optional `spoken` name for screen readers.
// Handling onChanged enables it; a tap on any segment, the selected one too,
// calls it with that segment's value.
DesktopSegmentedBase {
    id: root

    implicitWidth: track.implicitWidth
    implicitHeight: track.implicitHeight
    // One stop of the Tab order; Left and Right move the selection.
    Accessible.role: Accessible.Grouping
    Accessible.name: selectedLabel
    Accessible.focusable: true

    Rectangle {
        id: track
        objectName: "segmentedTrack"
        implicitWidth: row.implicitWidth + 2 * 4 + 2
        implicitHeight: row.implicitHeight + 2 * 4 + 2
        width: root.width
        height: root.height
        radius: height / 2
        color: Theme.desktopPalette.card
        border.width: 1
        border.color: Theme.desktopPalette.line

        // Too many segments scroll instead of overflowing.
        Flickable {
            x: 5
            y: 5
            width: parent.width - 10
            height: parent.height - 10
            contentWidth: row.implicitWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width
            clip: contentWidth > width

            Row {
                id: row
                Repeater {
                    model: root.segments
                    Rectangle {
                        id: segment
                        required property int index
                        required property var modelData
                        // Read value so the binding follows the selection.
                        readonly property bool selected: {
                            root.value;
                            return root.isSelected(index);
                        }
                        objectName: "segment_" + index
                        implicitWidth: segmentLabel.implicitWidth + 2 * 14
                        implicitHeight: segmentLabel.implicitHeight + 2 * 6
                        radius: height / 2
                        color: selected ? Theme.desktopPalette.raised : "transparent"
                        border.width: 1
                        border.color: selected ? Theme.desktopPalette.lineStrong : "transparent"
                        Behavior on color { ColorAnimation { duration: 160 } }
                        Behavior on border.color { ColorAnimation { duration: 160 } }

                        Accessible.role: Accessible.RadioButton
                        Accessible.name: root.spokenAt(segment.index)
                        Accessible.checkable: true
                        Accessible.checked: selected

                        AppText {
                            id: segmentLabel
                            anchors.centerIn: parent
                            text: String(segment.modelData.label)
                            style: DesktopType.sans(segment.modelData.size !== undefined ? segment.modelData.size : 12,
                                                    segment.selected ? 600 : 500)
                            color: segment.selected ? Theme.desktopPalette.text : Theme.desktopPalette.text2
                        }
                        TapHandler { onTapped: root.tap(segment.index) }
                        HoverHandler {
                            enabled: root.interactive
                            cursorShape: Qt.PointingHandCursor
                        }
                    }
                }
            }
        }
    }
    DesktopFocusRing { controlRadius: root.height / 2 }
}
