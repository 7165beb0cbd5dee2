import QtQuick
import QtQuick.Controls
import Miqvera

// A page stack whose pages come and go through the routes of
// PageTransitions: pushPage fades (and scales) the new page in over the
// current one, popPage plays the top page's route backwards. routeProperties
// (optional) are set on the page's PageRoute before its page is made.
StackView {
    id: root

    property int _enterRoute: PageTransitions.JourneyStep
    property int _exitRoute: PageTransitions.JourneyStep

    function _routeProperties(page, properties, route, routeProperties) {
        return Object.assign({ page: page, pageProperties: properties || {}, route: route }, routeProperties || {})
    }
    function pushPage(page, properties, route, routeProperties) {
        _enterRoute = route
        return push(routeComponent, _routeProperties(page, properties, route, routeProperties))
    }
    function replacePage(page, properties, route, routeProperties) {
        _enterRoute = route
        return replace(routeComponent, _routeProperties(page, properties, route, routeProperties))
    }
    // Every page gives way to this one.
    function replaceAllPages(page, properties, route, routeProperties) {
        _enterRoute = route
        if (depth === 0)
            return push(routeComponent, _routeProperties(page, properties, route, routeProperties))
        return replace(null, routeComponent, _routeProperties(page, properties, route, routeProperties))
    }
    function popPage() {
        if (depth <= 1)
            return null
        _exitRoute = currentItem.route
        currentItem.reversing = true
        return pop()
    }

    Component {
        id: routeComponent
        PageRoute {}
    }

    pushEnter: Transition {
        NumberAnimation { property: "progress"; from: 0; to: 1; duration: PageTransitions.duration(root._enterRoute, false) }
    }
    replaceEnter: Transition {
        NumberAnimation { property: "progress"; from: 0; to: 1; duration: PageTransitions.duration(root._enterRoute, false) }
    }
    popExit: Transition {
        NumberAnimation { property: "progress"; from: 1; to: 0; duration: PageTransitions.duration(root._exitRoute, true) }
    }
    // The page underneath stays as it is while another comes or goes over it.
    pushExit: Transition { PauseAnimation { duration: PageTransitions.duration(root._enterRoute, false) } }
    replaceExit: Transition { PauseAnimation { duration: PageTransitions.duration(root._enterRoute, false) } }
    popEnter: Transition {}
}
