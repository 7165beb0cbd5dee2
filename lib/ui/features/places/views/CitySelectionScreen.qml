import QtQuick
import QtQuick.Controls
import Miqvera

// Where the user prays: a country, then a place of it. In a dialog the
// screen closes with its result; in the phone journey it moves on itself.
Item {
    id: screen
    objectName: "citySelectionScreen"

    property bool isFromSettings: false
    property CitySelectionModel model: CitySelectionModel {
        isFromSettings: screen.isFromSettings
        dialogContext: screen
    }
    // Closes the dialog that shows the screen (true, or nothing).
    signal closeDialog(var result)

    implicitWidth: 640
    implicitHeight: 620


    Connections {
        target: screen.model
        // As a phone page it closes through the navigator with its result.
        function onFinished(result) {
            screen.closeDialog(result)
            if (PhoneNavigator.holds(screen))
                PhoneNavigator.pop(result)
        }
        function onJourneyNext(route, properties) {
            if (PhoneNavigator.holds(screen))
                PhoneNavigator.open(route, properties, PageTransitions.JourneyStep)
        }
        function onJourneyBack(route) {
            if (PhoneNavigator.holds(screen))
                PhoneNavigator.openReplacing(route, {}, PageTransitions.JourneyStep)
        }
        function onSearchCleared() { searchField.clear() }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.desktopPalette.base
    }

    Item {
        id: header
        x: 28
        y: 26
        width: parent.width - 56
        height: title.implicitHeight
        AppText {
            id: title
            objectName: "cityTitle"
            text: "Find your place"
            style: DesktopType.serif(34)
            color: Theme.desktopPalette.text
        }
        PlaceIconButton {
            objectName: "cityCloseButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            glyph: "x"
            tooltip: "Close location selection"
            onPressed: screen.model.close(PhoneNavigator.holds(screen) && PhoneNavigator.depth <= 1)
        }
    }

    Column {
        id: fields
        anchors.top: header.bottom
        anchors.topMargin: 6
        x: header.x
        width: header.width
        spacing: 0

        AppText {
            text: "Prayer times, rooted in where you are."
            style: DesktopType.sans(14)
            color: Theme.desktopPalette.text2
        }
        Item { width: 1; height: 24 }
        PlaceField {
            id: countryField
            objectName: "countryField"
            width: parent.width
            glyph: "map-pin"
            placeholderText: "Search for a country"
            onTextEdited: {
                screen.model.setCountryQuery(text)
                countryMenu.open()
            }
            onPressed: countryMenu.open()
            Keys.onReturnPressed: countryList.chooseCurrent()
            Keys.onEnterPressed: countryList.chooseCurrent()
            // Down and Up walk the open menu; Return takes the entry walked to.
            Keys.onDownPressed: {
                countryMenu.open()
                countryList.incrementCurrentIndex()
            }
            Keys.onUpPressed: countryList.decrementCurrentIndex()
            // The field keeps the focus while the menu is open, so typing
            // still narrows it; Escape then closes the menu, not the dialog.
            Keys.onShortcutOverride: function(event) {
                event.accepted = event.key === Qt.Key_Escape && countryMenu.opened
            }
            Keys.onEscapePressed: function(event) {
                event.accepted = countryMenu.opened
                countryMenu.close()
            }
        }
        Item { width: 1; height: screen.model.countryChosen ? 12 : 0 }
        PlaceField {
            id: searchField
            objectName: "citySearchField"
            visible: screen.model.countryChosen
            width: parent.width
            glyph: "magnifying-glass"
            placeholderText: screen.model.searchHint
            onTextEdited: screen.model.search(text)
            Keys.onReturnPressed: screen.model.pickFirst()
            Keys.onEnterPressed: screen.model.pickFirst()
            // Down goes on into the list of places.
            Keys.onDownPressed: {
                if (placeList.visible && placeList.count > 0) {
                    placeList.currentIndex = 0
                    placeList.forceActiveFocus(Qt.TabFocusReason)
                }
            }
        }
        Item { width: 1; height: 12 }
    }

    Popup {
        id: countryMenu
        objectName: "countryMenu"
        x: fields.x
        y: fields.y + countryField.y + countryField.height + 4
        width: countryField.width
        height: 250
        padding: 4
        background: Rectangle {
            radius: 14
            color: Theme.desktopPalette.raised
            border.width: 1
            border.color: Theme.desktopPalette.line
        }
        contentItem: Item {
            ListView {
                id: countryList
                objectName: "countryList"
                anchors.fill: parent
                clip: true
                model: screen.model.countries
                boundsBehavior: Flickable.StopAtBounds
                function chooseCurrent() {
                    if (count > 0)
                        choose(Math.max(currentIndex, 0))
                }
                function choose(row) {
                    screen.model.chooseCountry(row)
                    countryField.text = screen.model.chosenCountry
                    countryMenu.close()
                    searchField.forceActiveFocus()
                }
                delegate: Item {
                    id: entry
                    required property int index
                    required property string name
                    width: ListView.view.width
                    height: 36
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: name
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: entryHover.hovered ? Theme.desktopPalette.fill : "transparent"
                    }
                    // The entry Return takes while the field has the focus.
                    DesktopFocusRing {
                        shown: entry.ListView.isCurrentItem && countryField.activeFocus
                        offset: 0
                        controlRadius: 10
                    }
                    AppText {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.name
                        style: DesktopType.sans(14, 400)
                        color: Theme.desktopPalette.text
                    }
                    HoverHandler { id: entryHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: countryList.choose(parent.index) }
                }
            }
            AppText {
                objectName: "countryNoMatches"
                visible: screen.model.noCountryMatches
                anchors.centerIn: parent
                text: "No matches. Try another spelling."
                style: DesktopType.sans(14)
                color: Theme.desktopPalette.text2
            }
        }
    }

    Item {
        id: body
        anchors.top: fields.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        x: header.x - 8
        width: header.width + 16

        AppSpinner {
            objectName: "cityLoading"
            visible: screen.model.body === CitySelectionModel.Loading
            anchors.centerIn: parent
            size: 28
            strokeWidth: 2.5
            color: Theme.desktopPalette.highlight
        }
        AppText {
            objectName: "cityNoCountry"
            visible: screen.model.body === CitySelectionModel.NoCountry
            anchors.centerIn: parent
            text: screen.model.noCountryText
            style: DesktopType.sans(14)
            color: Theme.desktopPalette.text2
        }
        AppText {
            objectName: "cityNoMatches"
            visible: screen.model.body === CitySelectionModel.NoMatches
            anchors.centerIn: parent
            text: "No matches. Try another spelling."
            style: DesktopType.sans(14)
            color: Theme.desktopPalette.text2
        }
        ListView {
            id: placeList
            objectName: "placeList"
            visible: screen.model.body === CitySelectionModel.Rows
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: screen.model.rows
            // One stop of the Tab order: Up and Down walk the places, Return,
            // Enter or Space picks the one walked to.
            activeFocusOnTab: count > 0
            highlightMoveDuration: 0
            // Reached with no place walked to yet, the walk starts at the first.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Accessible.role: Accessible.List
            Accessible.name: currentItem ? currentItem.accessibleName : ""
            Accessible.focusable: true
            Keys.onPressed: (event) => {
                if (event.modifiers & ~Qt.KeypadModifier)
                    return
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    if (currentIndex >= 0)
                        screen.model.pick(currentIndex)
                    event.accepted = true
                }
            }
            delegate: PlaceRow {
                required property int index
                required label
                required secondary
                required accessibleName
                objectName: "placeRow" + index
                width: ListView.view.width
                keyboardFocus: ListView.isCurrentItem && ListView.view.activeFocus
                onTapped: screen.model.pick(index)
            }
            footer: Item {
                width: ListView.view.width
                height: screen.model.moreText.length > 0 ? 40 : 0
                AppText {
                    objectName: "cityMoreText"
                    visible: screen.model.moreText.length > 0
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.model.moreText
                    style: DesktopType.sans(12)
                    color: Theme.desktopPalette.text3
                }
            }
        }
    }
}
