import QtQuick
import Miqvera

// The gradient band at the top of a feature page: title and subtitle in
// the band's ink, an optional leading item (a back button), actions on the right and
// an optional Arabic watermark behind them. Its bottom corners are rounded.
Item {
    id: root

    property string title
    property string subtitle
    property string watermark
    property var colors: Theme.colors.gradient
    // The band's icons and watermark, read from the colour where they begin
    // (its top left): white on the app's dark bands, dark ink on the night
    // palettes' light primaries.
    property color ink: AppColors.textOn(colors[0])
    // The title and subtitle read on every shade of the band under them
    // (a long subtitle or a large text size carries them towards the band's
    // light end): white, the dark ink, or white on a faint scrim of their own.
    readonly property var look: AppColors.textOnDiagonal(colors, Qt.size(width, height),
                                                         Qt.rect(scrim.x, scrim.y, scrim.width, scrim.height), 0.72)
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
    readonly property real _bottomPadding: compact ? 18 : 22

    implicitWidth: row.implicitWidth + _leftPadding + 16
    implicitHeight: topInset + 16 + row.implicitHeight + (footer ? footerGap + footer.height : 0) + _bottomPadding

    DiagonalGradientBox {
        anchors.fill: parent
        radius: 28
        topRadius: 0
        antialiased: false
        colors: root.colors
    }

    // Behind the row, overflowing the right edge on purpose; it takes no taps.
    AppText {
        objectName: "headerWatermark"
        visible: root.watermark.length > 0
        text: root.watermark
        style: AppArabicTypography.header(600, root.watermarkSize)
        color: Qt.alpha(root.ink, 0.07)
        anchors.right: parent.right
        anchors.rightMargin: -8
        y: 6
    }

    Rectangle {
        id: scrim
        objectName: "headerWordsScrim"
        visible: color.a > 0 && root.title.length > 0
        x: row.x + texts.x - 8
        y: row.y + texts.y - 4
        width: Math.min(Math.max(title.contentWidth, subtitle.visible ? subtitle.contentWidth : 0), texts.width) + 16
        height: texts.height + 8
        radius: 12
        color: root.look.scrim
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
            // Long titles (a widget's name) take a second line before any is cut.
            AppText {
                id: title
                objectName: "headerTitle"
                width: parent.width
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: root.title
                style: AppTypography.base(700, root.titleSize)
                color: root.look.text
            }
            AppText {
                id: subtitle
                objectName: "headerSubtitle"
                width: parent.width
                visible: root.subtitle.length > 0
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: root.subtitle
                style: AppTypography.base(400, 13)
                // Softened only where that still reads.
                color: root.look.softText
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
