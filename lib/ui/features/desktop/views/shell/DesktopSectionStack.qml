import QtQuick
import Miqvera

// The shown section's page. A new key builds a new page that fades in over
// the old one (180 ms); the same key keeps the page as it is. At most two
// pages exist, and only during a fade: a change that comes while one runs
// first ends it (the outgoing page goes at once), so no page is ever left
// behind under the others.
Item {
    id: root

    // "today", "hijriCalendar", "support" or "settings#<visit>".
    property string contentKey
    property bool focusAccount
    property Item current: null
    // The page fading out, until the fade ends.
    property Item leaving: null

    // Clipped to its room, which its pages fill: after every frame the
    // window looks again under a resting pointer, visiting every
    // hover-enabled item, and skips a clipping item's whole subtree while
    // the pointer is off it.
    clip: true

    // Today, the page a start shows, is built from here; the other pages'
    // files are read and compiled only when a person first opens them, so a
    // start pays for none of them (nor for the controls they use).
    readonly property var pageFiles: ({ hijriCalendar: "../calendar/DesktopCalendarScreen.qml",
                                        support: "../support/SupportDevelopmentScreen.qml",
                                        settings: "../preferences/DesktopPreferencesScreen.qml" })
    property var loadedPages: ({ today: todayPage })

    Component { id: todayPage; TodayScreen {} }

    function pageComponent(name) {
        if (!loadedPages[name]) {
            const component = Qt.createComponent(pageFiles[name])
            if (component.status === Component.Error)
                console.warn("The page " + name + " could not be built: " + component.errorString())
            loadedPages[name] = component
        }
        return loadedPages[name]
    }

    function rebuild() {
        settle()
        const previous = current
        const name = contentKey.split("#")[0]
        // Made at the stack's size: a page sized after it is made lays out twice.
        const properties = { opacity: previous ? 0 : 1, width: root.width, height: root.height }
        if (name === "settings")
            properties.atAccount = root.focusAccount
        const page = pageComponent(name).createObject(root, properties)
        if (name === "settings")
            page.atAccount = Qt.binding(() => root.focusAccount)
        page.anchors.fill = root
        current = page
        if (previous) {
            leaving = previous
            fadeIn.target = page
            fadeOut.target = previous
            fade.restart()
        }
    }
    // Ends a running fade where it was heading: the new page fully shown,
    // the old one gone.
    function settle() {
        fade.stop()
        if (current)
            current.opacity = 1
        if (leaving) {
            leaving.visible = false
            leaving.destroy()
            leaving = null
        }
    }
    // The first page waits for the stack's completion, when its anchors have
    // given it its size.
    property bool completed: false
    onContentKeyChanged: if (completed) rebuild()
    Component.onCompleted: {
        completed = true
        rebuild()
    }

    ParallelAnimation {
        id: fade
        NumberAnimation { id: fadeIn; property: "opacity"; to: 1; duration: 180 }
        NumberAnimation { id: fadeOut; property: "opacity"; to: 0; duration: 180 }
        onFinished: root.settle()
    }
}
