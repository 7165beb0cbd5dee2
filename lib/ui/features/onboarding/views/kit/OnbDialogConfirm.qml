import QtQuick
import Miqvera

// A dialog's answer that goes ahead: a white pill.
OnbPill {
    id: root

    property string label

    implicitWidth: text.implicitWidth + 44
    implicitHeight: text.implicitHeight + 22
    Accessible.name: label

    AppText {
        id: text
        anchors.centerIn: parent
        text: root.label
        style: AppTypography.base(600, 14)
        color: "#10131C"
    }
}
