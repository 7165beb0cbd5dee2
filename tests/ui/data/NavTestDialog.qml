// A small card for the dialog and sheet layer.
import QtQuick

Rectangle {
    objectName: "navTestCard"
    property string label
    implicitWidth: 240
    implicitHeight: 160
    color: "white"
    Text {
        anchors.centerIn: parent
        text: parent.label
    }
}
