// A page shown in a dialog by the tests of AppDialog::show: it shows its
// required property and closes the dialog with the value its buttons carry.
import QtQuick

Rectangle {
    id: page
    required property string greeting
    signal closeDialog(var result)
    color: "#2E7D6B"

    Text {
        objectName: "greeting"
        text: page.greeting
    }
    component Choice: Rectangle {
        property var value
        width: 120
        height: 40
        color: "#F4EBD0"
        TapHandler { onTapped: page.closeDialog(parent.value) }
    }
    Choice { objectName: "trueButton"; y: 40; value: true }
    Choice { objectName: "falseButton"; y: 90; value: false }
    Choice { objectName: "mapButton"; y: 140; value: ({ city: "Kandy", days: 35 }) }
}
