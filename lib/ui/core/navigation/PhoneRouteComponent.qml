import QtQuick
import Miqvera

// A registered component (a part of a screen that another issue builds) by
// name; an empty item until it is registered. The component is handed the
// entries of properties that it declares, once it is made.
Loader {
    property string routeName
    property var properties: ({})

    source: PhoneRoutes.componentView(routeName)
    onLoaded: {
        for (const key in properties) {
            if (key in item)
                item[key] = properties[key]
        }
    }
}
