import QtQuick
import Miqvera

Item {
    width: 100
    height: 100
    property real source: 1
    property int changes: 0

    FrameValue {
        objectName: "frameValue"
        source: parent.source
        onValueChanged: parent.changes++
    }
}
