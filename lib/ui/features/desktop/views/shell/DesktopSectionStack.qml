import QtQuick
import Miqvera

// The shown section's page. A new key builds a new page that fades in over
// the old one (180 ms); the same key keeps the page as it is.
Item {
    id: root

    // "today", "hijriCalendar", "support" or "settings#<visit>".
    property string contentKey
    property bool focusAccount
    property Item current: null

    readonly property var pages: ({ today: todayPage, hijriCalendar: calendarPage, support: supportPage,
                                    settings: preferencesPage })

    Component { id: todayPage; TodayScreen {} }
    Component { id: calendarPage; DesktopCalendarScreen {} }
    Component { id: supportPage; SupportDevelopmentScreen {} }
    Component { id: preferencesPage; DesktopPreferencesScreen { atAccount: root.focusAccount } }

    function rebuild() {
        const previous = current
        const page = pages[contentKey.split("#")[0]].createObject(root, { opacity: previous ? 0 : 1 })
        page.anchors.fill = root
        current = page
        if (previous) {
            fadeIn.target = page
            fadeOut.target = previous
            fadeIn.restart()
            fadeOut.restart()
        }
    }
    onContentKeyChanged: rebuild()
    Component.onCompleted: rebuild()

    NumberAnimation { id: fadeIn; property: "opacity"; to: 1; duration: 180 }
    NumberAnimation {
        id: fadeOut
        property: "opacity"
        to: 0
        duration: 180
        onFinished: if (target) target.destroy()
    }
}
