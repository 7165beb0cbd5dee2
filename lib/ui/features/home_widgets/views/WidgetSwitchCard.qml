import QtQuick
import Miqvera

// One switch of a section: the title in bold over its explanation, and the
// switch at the end.
AppCard {
    id: root

    property string title
    property string subtitle
    property bool value

    signal toggled(bool value)

    implicitHeight: Math.max(texts.height, toggle.height) + 2 * padding

    Column {
        id: texts
        width: parent.width - toggle.width - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.title
            style: AppTypography.base(700, 15)
            color: Theme.colors.textPrimary
        }
        AppText {
            width: parent.width
            wrapMode: Text.Wrap
            text: root.subtitle
            style: AppTypography.base(400, 12)
            color: Theme.colors.textSecondary
        }
    }
    AppSwitch {
        id: toggle
        objectName: root.objectName + "_switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        value: root.value
        onChanged: value => root.toggled(value)
    }
}
