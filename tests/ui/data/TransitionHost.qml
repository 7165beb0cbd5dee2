import QtQuick
import Miqvera

PageTransitionStack {
    id: stack
    width: 400
    height: 300
    initialItem: Component { Rectangle { objectName: "firstPage"; color: "white" } }

    property Component nextPage: Component {
        Rectangle {
            property string heading
            objectName: "nextPage"
            color: "grey"
        }
    }
}
