// The focus view alone on the Quran background, at the phone's size.
import QtQuick
import Miqvera

Item {
    id: probe
    width: 390
    height: 844

    property QuranFocusViewModel focusModel

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }
    QuranWidth {
        anchors.fill: parent
        QuranFocusView {
            width: parent.width
            height: parent.height
            focusModel: probe.focusModel
        }
    }
}
