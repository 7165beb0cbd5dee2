import QtQuick
import QtQuick.Controls
import Miqvera

// A card's menu button: "Edit" with a pencil and "Delete" in the error
// colour, in a small popup under the button.
Item {
    id: root

    signal edit()
    signal remove()

    implicitWidth: 36
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: "More"

    AppIcon {
        anchors.centerIn: parent
        name: "more_vert"
        size: 22
        color: Theme.colors.textSecondary
    }
    TapHandler {
        onTapped: menu.open()
    }

    Popup {
        id: menu
        objectName: root.objectName + "Popup"
        // Escape and Back reach a popup only while it holds the focus.
        focus: true
        y: root.height
        x: root.width - width
        padding: 6
        background: Rectangle {
            radius: 12
            color: Theme.colors.backgroundCard
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.08)
        }
        contentItem: Column {
            Repeater {
                model: [
                    { key: "edit", label: "Edit", icon: "edit", color: Theme.colors.primary,
                      textColor: Theme.colors.textPrimary },
                    { key: "delete", label: "Delete", icon: "delete", color: Theme.colors.error,
                      textColor: Theme.colors.error }
                ]
                Item {
                    required property var modelData
                    objectName: root.objectName + (modelData.key === "edit" ? "Edit" : "Delete")
                    width: 140
                    height: 44
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 10
                        spacing: 12
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modelData.icon
                            size: 20
                            color: modelData.color
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.label
                            style: AppTypography.bodyMedium
                            color: modelData.textColor
                        }
                    }
                    TapHandler {
                        onTapped: {
                            menu.close()
                            if (modelData.key === "edit")
                                root.edit()
                            else
                                root.remove()
                        }
                    }
                }
            }
        }
    }
}
