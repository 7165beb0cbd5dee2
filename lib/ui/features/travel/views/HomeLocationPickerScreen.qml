import QtQuick
import QtQuick.Controls as Controls
import Miqvera

// The home picker: the map moves under a pin fixed at the centre; the bottom
// bar describes the point and hands it back with "Confirm Location".
Item {
    id: screen
    objectName: "homeLocationPickerScreen"

    property var initialLatitude
    property var initialLongitude
    property var initialLabel
    property HomeLocationPickerModel model: HomeLocationPickerModel {}

    Component.onCompleted: {
        screen.model.start(screen.initialLatitude, screen.initialLongitude, screen.initialLabel)
        map.moveTo(screen.model.latitude, screen.model.longitude, 14)
    }

    TileMap {
        id: map
        objectName: "homeMap"
        anchors.fill: parent
        onMoved: (latitude, longitude) => screen.model.mapMoved(latitude, longitude)
        onMoveEnded: (latitude, longitude) => screen.model.mapMoveEnded(latitude, longitude)
        onFlingEnded: (latitude, longitude) => screen.model.mapFlingEnded(latitude, longitude)
    }
    Connections {
        target: screen.model
        function onMoveCameraRequested(latitude, longitude, zoom) { map.moveTo(latitude, longitude, zoom) }
    }

    // The pin's point marks the centre of the map.
    AppIcon {
        id: pin
        objectName: "homePin"
        name: "location_on"
        size: 52
        color: Theme.colors.primary
        x: map.width / 2 - width / 2
        y: map.height / 2 - height + 4
    }

    Row {
        x: 16
        y: PhoneSystem.safeTop + 12
        width: screen.width - 32
        spacing: 10
        PickerFloatingButton {
            objectName: "pickerBack"
            icon: "arrow_back"
            onPressed: screen.model.back()
        }
        Rectangle {
            objectName: "pickerSearch"
            width: parent.width - 54
            height: 44
            radius: 14
            color: Theme.colors.backgroundCard
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.06)
            TextInput {
                id: searchField
                objectName: "pickerSearchField"
                x: 14
                width: parent.width - 58
                anchors.verticalCenter: parent.verticalCenter
                clip: true
                font.family: "Poppins"
                font.pixelSize: 14
                color: Theme.colors.textPrimary
                onAccepted: { focus = false; screen.model.search(text) }
                Text {
                    visible: searchField.text.length === 0
                    text: "Search city or address…"
                    font: searchField.font
                    color: Theme.colors.textSecondary
                }
            }
            Item {
                anchors.right: parent.right
                width: 44
                height: 44
                AppIcon {
                    anchors.centerIn: parent
                    visible: !screen.model.searching
                    name: "search"
                    size: 22
                    color: Theme.colors.primary
                }
                AppSpinner {
                    anchors.centerIn: parent
                    visible: screen.model.searching
                    size: 18
                    strokeWidth: 2
                }
                TapHandler { onTapped: { searchField.focus = false; screen.model.search(searchField.text) } }
            }
        }
    }

    PickerFloatingButton {
        objectName: "pickerLocate"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: bottomBar.top
        anchors.bottomMargin: 40
        icon: "my_location"
        busy: screen.model.locating
        onPressed: screen.model.goToCurrentLocation()
    }

    Rectangle {
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.bottom: bottomBar.top
        anchors.bottomMargin: 6
        width: attribution.implicitWidth + 10
        height: attribution.implicitHeight + 4
        radius: 4
        color: Qt.rgba(1, 1, 1, 0.85)
        Text {
            id: attribution
            objectName: "mapAttribution"
            anchors.centerIn: parent
            text: "© OpenStreetMap"
            font.family: "Poppins"
            font.pixelSize: 10
            color: "#333333"
        }
    }

    Rectangle {
        id: bottomBar
        objectName: "pickerBottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: barContent.height + 20 + 18 + PhoneSystem.safeBottom
        color: Theme.colors.backgroundCard
        radius: 22
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 22
            color: parent.color
        }
        Column {
            id: barContent
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12
            Row {
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "home"
                    size: 18
                    color: Theme.colors.textSecondary
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Set as home"
                    style: AppTypography.base(500, 13)
                    color: Theme.colors.textSecondary
                }
            }
            Row {
                width: parent.width
                spacing: 8
                AppSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: screen.model.resolving
                    size: 16
                    strokeWidth: 2
                }
                AppText {
                    objectName: "pickerPlace"
                    width: parent.width - (screen.model.resolving ? 24 : 0)
                    text: screen.model.placeText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    // Two lines leave the map its room; a longer address is
                    // cut there and shown whole on a long press.
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    style: AppTypography.base(600, 15)
                    color: Theme.colors.textPrimary
                    Controls.ToolTip.text: screen.model.placeText
                    Controls.ToolTip.timeout: 5000
                    TapHandler {
                        enabled: parent.truncated
                        onLongPressed: parent.Controls.ToolTip.visible = true
                    }
                }
            }
            Rectangle {
                objectName: "pickerConfirm"
                width: parent.width
                height: 50
                radius: 14
                color: Theme.colors.primary
                Accessible.role: Accessible.Button
                Accessible.name: "Confirm Location"
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check"
                        size: 20
                        color: Theme.colors.onPrimary
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Confirm Location"
                        style: AppTypography.base(600, 15)
                        color: Theme.colors.onPrimary
                    }
                }
                TapHandler { onTapped: screen.model.confirm() }
            }
        }
    }
}
