// The phone navigator alone, at the phone's size.
import QtQuick
import Miqvera

Item {
    width: 390
    height: 844

    PhoneNavigatorView {
        anchors.fill: parent
        focus: true
    }
}
