import QtQuick
import Miqvera

// A dialog's answer that holds back: plain text.
Item {
    id: root

    property string label
    signal clicked()

    implicitWidth: text.implicitWidth + 28
    implicitHeight: text.implicitHeight + 20
    Accessible.role: Accessible.Button
    Accessible.name: label

    AppText {
        id: text
        anchors.centerIn: parent
        text: root.label
        style: AppTypography.base(500, 14)
        color: Qt.rgba(1, 1, 1, 0.70)
    }
    TapHandler { onTapped: root.clicked() }
}
