// A page with a menu of the window's overlay that opens without taking the
// keyboard, as a menu under a text field does.
import QtQuick
import QtQuick.Controls

Item {
    Popup {
        id: menu
        objectName: "navTestMenu"
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: 200
        height: 120
    }
}
