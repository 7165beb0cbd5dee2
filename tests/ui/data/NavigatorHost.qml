// The phone navigator at the phone's size, with the snack bar above it as
// the phone's root has.
import QtQuick
import Miqvera

Item {
    width: 390
    height: 844

    PhoneNavigatorView {
        anchors.fill: parent
        focus: true
    }

    SnackBarOverlay {}
}
