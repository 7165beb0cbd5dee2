import QtQuick
import Miqvera

// The Preferences section of the desktop shell: every setting of the Windows
// build on one scrolling page. The main column holds Account, Location,
// Prayer times, Reminders, Smart reminders, On this PC and Desktop widgets;
// the side column Appearance and Updates. Below the two-column width the
// side groups follow the main ones in a single column.
//
// Each group is its own file in this folder and takes the page's model:
// PreferencesAccountGroup, PreferencesLocationGroup,
// PreferencesPrayerTimesGroup, PreferencesRemindersGroup, SmartRemindersGroup
// (which keeps its own state), PreferencesThisPcGroup,
// PreferencesWidgetsGroup, PreferencesAppearanceGroup and
// PreferencesUpdatesGroup. Group actions that call a service go through
// PreferencesModel::run, which owns the busy flag and the status banner.
Item {
    id: root

    // Opened from the shell's account row: scroll the Account group into
    // view once the settings have loaded.
    property bool atAccount: false
    property PreferencesModel model: PreferencesModel {}
    property PreferencesPlaceActions placeActions: PreferencesPlaceActions {}
    property PreferencesReminderActions reminderActions: PreferencesReminderActions {}

    Component.onCompleted: {
        placeActions.page = model;
        placeActions.dialogContext = root;
        reminderActions.page = model;
        model.open(atAccount);
    }

    DesktopPage {
        id: page
        objectName: "preferencesPage"
        anchors.fill: parent
        title: "Preferences"
        subtitle: "Location, prayer times, reminders and how Miqvera looks on this computer."
        scrollable: true
        maxWidth: 1200
        body: Component {
            Item {
                id: body
                objectName: "preferencesBody"

                readonly property int columns: root.model.columnCount(width)
                readonly property real gap: 24
                readonly property bool scrolling: scrollAnimation.running
                readonly property real columnWidth: columns === 2 ? (width - gap) / 2 : width

                implicitHeight: banner.height + (banner.visible ? gap : 0)
                                + (columns === 2 ? Math.max(mainColumn.height, sideColumn.height)
                                                 : mainColumn.height + gap + sideColumn.height)

                // The scroller of the page frame that holds this body.
                function scroller() {
                    for (let item = body.parent; item; item = item.parent) {
                        if (item.objectName === "pageScroller")
                            return item;
                    }
                    return null;
                }
                function scrollTo(item) {
                    const flick = scroller();
                    if (!flick || !item)
                        return;
                    const top = item.mapToItem(flick.contentItem, 0, 0).y;
                    scrollAnimation.target = flick;
                    scrollAnimation.to = Math.max(0, Math.min(top - 16, flick.contentHeight - flick.height));
                    scrollAnimation.restart();
                }
                function scrollToAccount() { scrollTo(accountGroup) }
                // The banner, when the page is scrolled so that its top is out of sight.
                function revealBanner() {
                    const flick = scroller();
                    if (!flick || !banner.visible)
                        return;
                    if (banner.mapToItem(flick.contentItem, 0, 0).y < flick.contentY)
                        scrollTo(banner);
                }

                NumberAnimation {
                    id: scrollAnimation
                    objectName: "accountScroll"
                    property: "contentY"
                    duration: 320
                    easing.type: Easing.OutCubic
                }

                // Each load of a page opened at the account asks once; the
                // scroll waits for the next frame, when the groups have their
                // final places.
                property int handledScrollRequests: 0
                property bool scrollPending: false
                readonly property int scrollRequests: root.model.accountScrollRequests
                onScrollRequestsChanged: takeScrollRequest()
                Component.onCompleted: takeScrollRequest()
                function takeScrollRequest() {
                    if (scrollRequests <= handledScrollRequests)
                        return;
                    handledScrollRequests = scrollRequests;
                    scrollPending = true;
                    if (root.Window.window)
                        root.Window.window.update();
                }
                Connections {
                    target: root.Window.window
                    enabled: body.scrollPending
                    // Emitted on the GUI thread once the frame's items are polished.
                    function onAfterAnimating() {
                        body.scrollPending = false;
                        body.scrollToAccount();
                    }
                }

                // A new message is looked at after the next frame, once the
                // banner has its height and the groups have moved down.
                property bool revealPending: false
                readonly property int statusRequests: root.model.statusRequests
                onStatusRequestsChanged: {
                    revealPending = true;
                    if (root.Window.window)
                        root.Window.window.update();
                }
                Connections {
                    target: root.Window.window
                    enabled: body.revealPending
                    function onAfterAnimating() {
                        body.revealPending = false;
                        body.revealBanner();
                    }
                }

                PreferencesStatusBanner {
                    id: banner
                    objectName: "statusBanner"
                    width: body.width
                    visible: root.model.statusMessage.length > 0
                    message: root.model.statusMessage
                    isError: root.model.statusIsError
                }

                Column {
                    id: mainColumn
                    objectName: "mainColumn"
                    y: banner.visible ? banner.height + body.gap : 0
                    width: body.columnWidth
                    spacing: body.gap

                    PreferencesAccountGroup {
                        id: accountGroup
                        objectName: "accountGroup"
                        width: parent.width
                        page: root.model
                    }
                    PreferencesLocationGroup {
                        objectName: "locationGroup"
                        width: parent.width
                        page: root.model
                        actions: root.placeActions
                    }
                    PreferencesPrayerTimesGroup {
                        objectName: "prayerTimesGroup"
                        width: parent.width
                        page: root.model
                        actions: root.placeActions
                    }
                    PreferencesRemindersGroup {
                        objectName: "remindersGroup"
                        width: parent.width
                        page: root.model
                        actions: root.reminderActions
                    }
                    SmartRemindersGroup {
                        objectName: "smartRemindersGroup"
                        width: parent.width
                    }
                    PreferencesThisPcGroup {
                        objectName: "thisPcGroup"
                        width: parent.width
                        page: root.model
                    }
                    PreferencesWidgetsGroup {
                        objectName: "widgetsGroup"
                        width: parent.width
                        page: root.model
                    }
                }
                Column {
                    id: sideColumn
                    objectName: "sideColumn"
                    x: body.columns === 2 ? body.columnWidth + body.gap : 0
                    y: body.columns === 2 ? mainColumn.y : mainColumn.y + mainColumn.height + body.gap
                    width: body.columnWidth
                    spacing: body.gap

                    PreferencesAppearanceGroup {
                        objectName: "appearanceGroup"
                        width: parent.width
                        page: root.model
                    }
                    PreferencesUpdatesGroup {
                        objectName: "updatesGroup"
                        width: parent.width
                        page: root.model
                    }
                }
            }
        }
    }
}
