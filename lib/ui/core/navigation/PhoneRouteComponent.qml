import QtQuick
import Miqvera

// A registered component (a part of a screen that another issue builds) by
// name; an empty item until it is registered.
Loader {
    property string routeName

    source: PhoneRoutes.componentView(routeName)
}
