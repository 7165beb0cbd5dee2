// A minimal view that shows how views are tested: it binds to a model given
// as a property and calls into it when its button is clicked.
import QtQuick

Item {
    required property QtObject model

    Rectangle {
        objectName: "button"
        width: 120
        height: 40
        color: "#2E7D6B"
        TapHandler { onTapped: model.increment() }
    }
    Text {
        objectName: "label"
        y: 60
        text: "Count " + model.count
    }
}
