import QtQuick
import Miqvera

// The phone navigator's pages, bottom to top, each on the PageRoute that
// plays its route: pushPage fades (and scales) the new page in over the
// current one, popPage plays the top page's route backwards, replacePage
// and replaceAllPages bring the new page in and then drop what it replaced.
// routeProperties (optional) are set on the PageRoute before its page is
// made. A page covered once the new one is in is hidden, so it draws
// nothing, and the top page holds the focus.
//
// Its own few lines rather than a stack view: that one's module registers
// the type of every control, which each start would wait for before it
// could make its first page.
FocusScope {
    id: root

    readonly property int depth: _pages.length
    readonly property Item currentItem: _pages.length > 0 ? _pages[_pages.length - 1] : null
    // A page is still coming in or going.
    readonly property bool busy: _motion !== null

    property var _pages: []
    // The running transition: its animation and what follows it.
    property var _motion: null

    function pushPage(page, properties, route, routeProperties) {
        _settle()
        const below = currentItem
        const item = _make(page, properties, route, routeProperties)
        _pages = _pages.concat([item])
        item.focus = true
        _enter(item, route, function() {
            if (below)
                below.visible = false
        })
        return item
    }
    function replacePage(page, properties, route, routeProperties) {
        _settle()
        const replaced = currentItem
        const item = _make(page, properties, route, routeProperties)
        _pages = _pages.slice(0, -1).concat([item])
        item.focus = true
        _enter(item, route, function() {
            if (replaced)
                root._drop(replaced)
        })
        return item
    }
    // Every page gives way to this one.
    function replaceAllPages(page, properties, route, routeProperties) {
        _settle()
        const replaced = _pages
        const item = _make(page, properties, route, routeProperties)
        _pages = [item]
        item.focus = true
        _enter(item, route, function() {
            for (const old of replaced)
                root._drop(old)
        })
        return item
    }
    function popPage() {
        if (depth <= 1)
            return null
        _settle()
        const top = currentItem
        const below = _pages[_pages.length - 2]
        _pages = _pages.slice(0, -1)
        below.visible = true
        below.focus = true
        top.reversing = true
        _run(top, 1, 0, PageTransitions.duration(top.route, true), function() { root._drop(top) })
        return top
    }

    // Out of the scene at once, gone once the event loop comes round.
    function _drop(item) {
        item.visible = false
        item.parent = null
        item.destroy()
    }
    function _make(page, properties, route, routeProperties) {
        // The page starts where its entrance does, so no frame shows it in
        // place before the entrance begins.
        const initial = Object.assign({ page: page, pageProperties: properties || {}, route: route,
                                        progress: PageTransitions.duration(route, false) > 0 ? 0 : 1 },
                                      routeProperties || {})
        return routeComponent.createObject(root, initial)
    }
    function _enter(item, route, then) {
        _run(item, 0, 1, PageTransitions.duration(route, false), then)
    }
    function _run(item, from, to, duration, then) {
        if (duration <= 0) {
            item.progress = to
            then()
            return
        }
        const animation = motion.createObject(root, { target: item, from: from, to: to, duration: duration })
        const running = { animation: animation, then: then }
        animation.finished.connect(function() {
            if (root._motion === running)
                root._settle()
        })
        _motion = running
        animation.start()
    }
    // Ends the running transition as if it had run its course: a page
    // opened or closed meanwhile starts from the stack at rest.
    function _settle() {
        const running = _motion
        if (!running)
            return
        _motion = null
        running.animation.stop()
        running.animation.target.progress = running.animation.to
        running.animation.destroy()
        running.then()
    }

    Component {
        id: routeComponent
        PageRoute {
            width: root.width
            height: root.height
        }
    }
    Component {
        id: motion
        NumberAnimation { property: "progress" }
    }
}
