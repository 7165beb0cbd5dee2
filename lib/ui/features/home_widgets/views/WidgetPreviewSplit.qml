import QtQuick
import Miqvera

// The split small prayer widget: by display mode, the next prayer beside its
// countdown, the countdown alone, or the prayer's time large.
Item {
    id: root

    required property WidgetPreviewLook look
    readonly property var texts: look.texts
    readonly property real inset: 14

    // "Asr" with its Arabic name beside it, aligned at their bottoms.
    component BilingualName: Row {
        spacing: 5
        WidgetPreviewText { id: latin; part: root.texts.name }
        WidgetPreviewText { anchors.bottom: latin.bottom; part: root.texts.arabic }
    }

    Row {
        objectName: "splitSideBySide"
        visible: root.look.splitLayout === SplitPreviewLayout.SideBySide
        x: root.inset
        y: root.inset
        width: parent.width - 2 * root.inset
        height: parent.height - 2 * root.inset

        Item {
            width: parent.width * 5 / 11
            height: parent.height
            WidgetPreviewText { anchors.top: parent.top; part: root.texts.label }
            BilingualName { anchors.verticalCenter: parent.verticalCenter }
            WidgetPreviewText { anchors.bottom: parent.bottom; part: root.texts.time }
        }
        Column {
            width: parent.width * 6 / 11
            anchors.verticalCenter: parent.verticalCenter
            WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: root.texts.countdown }
            WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: root.texts.caption }
        }
    }

    Column {
        objectName: "splitCountdownOnly"
        visible: root.look.splitLayout === SplitPreviewLayout.CountdownOnly
        anchors.centerIn: parent
        WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: root.texts.countdown }
        WidgetPreviewText { anchors.horizontalCenter: parent.horizontalCenter; part: root.texts.caption }
    }

    Item {
        objectName: "splitTimeOnly"
        visible: root.look.splitLayout === SplitPreviewLayout.TimeOnly
        x: root.inset
        y: root.inset
        width: parent.width - 2 * root.inset
        height: parent.height - 2 * root.inset
        Row {
            id: top
            spacing: 6
            WidgetPreviewText { id: next; part: root.texts.label }
            WidgetPreviewText { anchors.baseline: next.baseline; part: root.texts.name }
        }
        ShadowedText {
            readonly property var part: root.texts.time
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: top.height / 2
            visible: !!part && part.visible
            text: part ? part.text : ""
            style: part ? part.style : AppTypography.bodyMedium
            color: part ? part.color : "transparent"
            followsTextScale: false
            shadowColor: Qt.rgba(0, 0, 0, 0.35)
            shadowOffset: Qt.point(0, 1)
            // A blur of 8 as a Gaussian deviation.
            shadowBlur: 5
        }
    }
}
