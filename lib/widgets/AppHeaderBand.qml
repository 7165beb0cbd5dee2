import QtQuick
import QtQuick.Shapes
import Miqvera

// The gradient band at the top of a feature page: title and subtitle in
// white, an optional leading item (a back button), actions on the right and
// an optional Arabic watermark behind them. Its bottom corners are rounded.
Item {
    id: root

    property string title
    property string subtitle
    property string watermark
    property var colors: Theme.colors.gradient
    property list<Item> actions
    property Item leading
    // Under the title row, across the band (the settings' profile row).
    property Item footer
    property int footerGap: 14
    property bool compact: false
    // A band that sets its own sizes (the counter's smaller title and word).
    property int titleSize: compact ? 22 : 25
    property int watermarkSize: compact ? 48 : 56
    // The system's top safe-area inset (zero on the desktop).
    property real topInset: 0

    readonly property real _leftPadding: leading ? 8 : 24
    // The colours spread evenly from the top left to the bottom right; a
    // band of two meets halfway at their mix, of three at the middle one.
    function _stop(at) {
        const n = colors.length
        if (n === 0)
            return "transparent"
        if (at === 0 || n === 1)
            return colors[0]
        if (at === 1)
            return colors[n - 1]
        if (n % 2 === 1)
            return colors[(n - 1) / 2]
        return Qt.tint(colors[n / 2 - 1], Qt.alpha(colors[n / 2], 0.5))
    }
    readonly property real _bottomPadding: compact ? 18 : 22

    implicitWidth: row.implicitWidth + _leftPadding + 16
    implicitHeight: topInset + 16 + row.implicitHeight + (footer ? footerGap + footer.height : 0) + _bottomPadding

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: root.width
                y2: root.height
                GradientStop { position: 0; color: root._stop(0) }
                GradientStop { position: 0.5; color: root._stop(0.5) }
                GradientStop { position: 1; color: root._stop(1) }
            }
            startX: 0
            startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height - 28 }
            PathArc { x: root.width - 28; y: root.height; radiusX: 28; radiusY: 28 }
            PathLine { x: 28; y: root.height }
            PathArc { x: 0; y: root.height - 28; radiusX: 28; radiusY: 28 }
            PathLine { x: 0; y: 0 }
        }
    }

    // Behind the row, overflowing the right edge on purpose; it takes no taps.
    AppText {
        objectName: "headerWatermark"
        visible: root.watermark.length > 0
        text: root.watermark
        style: AppArabicTypography.header(600, root.watermarkSize)
        color: Qt.rgba(1, 1, 1, 0.07)
        anchors.right: parent.right
        anchors.rightMargin: -8
        y: 6
    }

    Row {
        id: row
        x: root._leftPadding
        y: root.topInset + 16
        width: root.width - root._leftPadding - 16

        Item {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.leading !== null
            width: root.leading ? root.leading.width + 4 : 0
            height: root.leading ? root.leading.height : 0
            children: root.leading ? [root.leading] : []
        }
        Column {
            id: texts
            width: row.width - (root.leading ? root.leading.width + 4 : 0) - actionRow.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                objectName: "headerTitle"
                width: parent.width
                elide: Text.ElideRight
                text: root.title
                style: AppTypography.base(700, root.titleSize)
                color: "white"
            }
            AppText {
                width: parent.width
                visible: root.subtitle.length > 0
                elide: Text.ElideRight
                text: root.subtitle
                style: AppTypography.base(400, 13)
                color: Qt.rgba(1, 1, 1, 0.72)
            }
        }
        Row {
            id: actionRow
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: root.actions.length
                Item {
                    required property int index
                    // The row lets go of its delegates first when the band goes.
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    width: root.actions[index].width + 8
                    height: root.actions[index].height
                    children: [root.actions[index]]
                }
            }
        }
    }

    Item {
        x: 20
        y: row.y + row.height + root.footerGap
        width: root.width - 40
        height: root.footer ? root.footer.height : 0
        visible: root.footer !== null
        children: root.footer ? [root.footer] : []
    }
}
