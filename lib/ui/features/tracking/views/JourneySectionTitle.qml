import QtQuick
import Miqvera

// A dashboard card's title: the English word, its Arabic word and, at the
// right, an optional small caption.
Item {
    id: root

    property string title
    property string arabic
    property string caption

    width: parent ? parent.width : 0
    height: 28

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            style: AppTypography.base(700, 17)
            color: Theme.colors.textPrimary
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.arabic
            style: AppArabicTypography.header(500, 15)
            color: Theme.colors.textTertiary
        }
    }
    AppText {
        visible: root.caption.length > 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.caption
        style: AppTypography.base(600, 10)
        font.letterSpacing: 1.2
        color: Theme.colors.textTertiary
    }
}
