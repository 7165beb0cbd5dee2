import QtQuick
import Miqvera

// Five round buttons into the other features.
Row {
    id: root
    objectName: "homeQuickActions"

    property HomeScreenModel model
    readonly property var actions: model ? model.quickActions : []

    height: 92

    Repeater {
        model: root.actions
        delegate: Item {
            id: action
            required property var modelData
            objectName: "homeAction" + modelData.label
            width: root.width / root.actions.length
            height: root.height
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label

            Rectangle {
                id: circle
                anchors.horizontalCenter: parent.horizontalCenter
                width: 60
                height: 60
                radius: 30
                color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.10)
                Image {
                    anchors.centerIn: parent
                    width: 26
                    height: 26
                    sourceSize: Qt.size(52, 52)
                    source: root.model.assetUrl(action.modelData.image)
                }
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: circle.bottom
                anchors.topMargin: 8
                text: action.modelData.label
                style: AppTypography.base(500, 12)
                color: Theme.colors.textSecondary
            }
            TapHandler { onTapped: root.model.open(action.modelData.route) }
        }
    }
}
