import QtQuick
import Miqvera

// One titled group of the gallery.
Column {
    id: root

    property string title
    default property alias content: body.data

    width: parent ? parent.width : 0
    spacing: 12

    AppText {
        text: root.title.toUpperCase()
        style: AppTypography.labelMedium
        color: Theme.colors.textTertiary
    }
    Column {
        id: body
        width: parent.width
        spacing: 12
    }
}
