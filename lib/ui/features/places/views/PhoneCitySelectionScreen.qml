import QtQuick
import QtQuick.Controls
import Miqvera

// The phone's page for where the user prays, in the phone's own look: a
// country, then a place of it. From settings it closes with its result; in
// the onboarding journey it moves on itself.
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

    implicitWidth: 390
    implicitHeight: 844

    Connections {
        target: screen.model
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
        color: Theme.colors.background
    }

    AppHeaderBand {
        id: header
        width: parent.width
        title: "Find your place"
        subtitle: "Prayer times, rooted in where you are."
        topInset: PhoneSystem.safeTop
        colors: ["#0A0F2E", "#232A63", "#6E4A86"]
        leading: PhoneHeaderClose {
            objectName: "cityCloseButton"
            label: "Close location selection"
            onPressed: screen.model.close(PhoneNavigator.holds(screen) && PhoneNavigator.depth <= 1)
        }
    }

    Column {
        id: fields
        anchors.top: header.bottom
        anchors.topMargin: 20
        x: 20
        width: parent.width - 40
        spacing: 12

        PhonePlaceField {
            id: countryField
            objectName: "countryField"
            width: parent.width
            icon: "public"
            placeholderText: "Search for a country"
            onTextEdited: {
                screen.model.setCountryQuery(text)
                countryMenu.open()
            }
            onPressed: countryMenu.open()
            Keys.onReturnPressed: if (countryList.count > 0) countryList.choose(0)
            Keys.onShortcutOverride: function(event) {
                event.accepted = event.key === Qt.Key_Escape && countryMenu.opened
            }
            Keys.onEscapePressed: function(event) {
                event.accepted = countryMenu.opened
                countryMenu.close()
            }
        }
        PhonePlaceField {
            id: searchField
            objectName: "citySearchField"
            visible: screen.model.countryChosen
            width: parent.width
            icon: "search"
            placeholderText: screen.model.searchHint
            onTextEdited: screen.model.search(text)
            Keys.onReturnPressed: screen.model.pickFirst()
            Keys.onEnterPressed: screen.model.pickFirst()
        }
    }

    Popup {
        id: countryMenu
        objectName: "countryMenu"
        x: fields.x
        y: fields.y + countryField.y + countryField.height + 6
        width: countryField.width
        height: Math.min(300, screen.height - y - 20)
        padding: 6
        background: Rectangle {
            radius: 16
            color: Theme.colors.backgroundCard
            border.width: 1
            border.color: AppColors.withOpacity(Theme.colors.textTertiary, 0.2)
        }
        contentItem: Item {
            ListView {
                id: countryList
                objectName: "countryList"
                anchors.fill: parent
                clip: true
                model: screen.model.countries
                boundsBehavior: Flickable.StopAtBounds
                function choose(row) {
                    screen.model.chooseCountry(row)
                    countryField.text = screen.model.chosenCountry
                    countryMenu.close()
                    searchField.forceActiveFocus()
                }
                delegate: Item {
                    required property int index
                    required property string name
                    width: ListView.view.width
                    height: Math.max(44, entryText.implicitHeight + 16)
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: name
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: Theme.colors.primary
                        opacity: entryTap.pressed ? 0.08 : 0
                    }
                    AppText {
                        id: entryText
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        wrapMode: Text.WordWrap
                        text: parent.name
                        style: AppTypography.base(400, 15)
                        color: Theme.colors.textPrimary
                    }
                    TapHandler { id: entryTap; onTapped: countryList.choose(parent.index) }
                }
            }
            AppText {
                objectName: "countryNoMatches"
                visible: screen.model.noCountryMatches
                anchors.centerIn: parent
                width: parent.width - 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "No matches. Try another spelling."
                style: AppTypography.bodyMedium
                color: Theme.colors.textSecondary
            }
        }
    }

    Item {
        id: body
        anchors.top: fields.bottom
        anchors.topMargin: 14
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12 + PhoneSystem.safeBottom
        x: fields.x
        width: fields.width

        AppSpinner {
            objectName: "cityLoading"
            visible: screen.model.body === CitySelectionModel.Loading
            anchors.centerIn: parent
            size: 28
            strokeWidth: 2.5
            color: Theme.colors.primary
        }
        Column {
            visible: screen.model.body === CitySelectionModel.NoCountry
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 12
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "travel_explore"
                size: 40
                color: AppColors.withOpacity(Theme.colors.primary, 0.6)
            }
            AppText {
                objectName: "cityNoCountry"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: screen.model.noCountryText
                style: AppTypography.bodyMedium
                color: Theme.colors.textSecondary
            }
        }
        AppText {
            objectName: "cityNoMatches"
            visible: screen.model.body === CitySelectionModel.NoMatches
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "No matches. Try another spelling."
            style: AppTypography.bodyMedium
            color: Theme.colors.textSecondary
        }
        Rectangle {
            visible: placeList.visible
            anchors.fill: parent
            radius: 16
            color: Theme.colors.backgroundCard
        }
        ListView {
            id: placeList
            objectName: "placeList"
            visible: screen.model.body === CitySelectionModel.Rows
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: screen.model.rows
            delegate: PhonePlaceRow {
                required property int index
                required label
                required secondary
                required accessibleName
                objectName: "placeRow" + index
                width: ListView.view.width
                height: implicitHeight
                onTapped: screen.model.pick(index)
            }
            footer: Item {
                width: ListView.view.width
                height: screen.model.moreText.length > 0 ? moreText.implicitHeight + 24 : 0
                AppText {
                    id: moreText
                    objectName: "cityMoreText"
                    visible: screen.model.moreText.length > 0
                    x: 16
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.WordWrap
                    text: screen.model.moreText
                    style: AppTypography.bodySmall
                    color: Theme.colors.textTertiary
                }
            }
        }
    }
}
