import QtQuick
import Miqvera

// The reading settings: the read mode, marking this page, finishing. Each
// row closes the sheet before it acts.
MushafSheetFrame {
    id: root
    objectName: "mushafSettingsSheet"
    property MushafViewModel model

    color: Theme.colors.backgroundCard
    handleColor: Qt.alpha(Theme.colors.textSecondary, 0.4)

    Repeater {
        model: [
            { name: "mushafSettingsMode", label: "Page navigation", icon: "swap_horiz" },
            { name: "mushafSettingsMark", label: "Mark this page as read", icon: "check_circle" },
            { name: "mushafSettingsFinish", label: "Finish session", icon: "flag" }
        ]
        Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: modelData.name
            width: root.width - 24
            height: 52
            radius: 12
            color: "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            AppIcon {
                id: glyph
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: row.modelData.icon
                size: 22
                color: Theme.colors.primary
            }
            QuranText {
                anchors.left: glyph.right
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.label
                size: 15
                weight: 500
                color: Theme.colors.textPrimary
            }
            TapHandler {
                onTapped: {
                    const model = root.model
                    PhoneNavigator.closeModalOf(root, undefined)
                    if (row.index === 0) {
                        model.sheetOpened()
                        PhoneNavigator.openSheet("MushafReadModeSheet", { model: model })
                    } else if (row.index === 1) {
                        model.markPage(false)
                    } else {
                        model.finish()
                    }
                }
            }
        }
    }
}
