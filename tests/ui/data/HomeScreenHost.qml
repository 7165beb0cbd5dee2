// The phone home with the navigator's layers over it, at the phone's size.
import QtQuick
import Miqvera

Item {
    id: root
    width: 390
    height: 844

    required property HomeScreenModel model

    HomeScreenV2 {
        objectName: "homeUnderTest"
        anchors.fill: parent
        model: root.model
    }
    PhoneNavigatorView {
        anchors.fill: parent
        focus: true
    }
}
