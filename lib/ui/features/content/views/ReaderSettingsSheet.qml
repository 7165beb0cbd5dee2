import QtQuick
import QtQuick.Controls.Basic
import Miqvera

// "Reading": the text size, the Arabic and grading switches and the mode. Every change
// shows at once here and in the reader behind; the sheet stays open.
ReaderSheetFrame {
    id: root
    objectName: "readerSettingsSheet"

    property ReaderModel model

    title: "Reading"

    component ModeButton: Item {
        id: option
        property string label
        property string icon
        property bool selected
        signal pressed()
        width: (root.contentWidth - 12) / 2
        height: 52
        Accessible.role: Accessible.Button
        Accessible.name: label
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: option.selected ? Qt.alpha(Theme.colors.primary, 0.12) : "transparent"
            border.width: 1
            border.color: option.selected ? Qt.alpha(Theme.colors.primary, 0.5)
                                          : Qt.alpha(Theme.colors.textTertiary, 0.3)
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: option.icon
                size: 20
                color: option.selected ? Theme.colors.primary : Theme.colors.textSecondary
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: option.label
                style: AppTypography.base(option.selected ? 700 : 500, 14)
                color: option.selected ? Theme.colors.primary : Theme.colors.textSecondary
            }
        }
        TapHandler {
            onTapped: option.pressed()
        }
    }

    Item {
        width: parent.width
        height: 28
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Text size"
            style: AppTypography.base(500, 15)
            color: Theme.colors.textPrimary
        }
        AppText {
            objectName: "readerSizeLabel"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.model ? root.model.fontSizeLabel : ""
            style: AppTypography.base(700, 15)
            color: Theme.colors.primary
        }
    }
    Slider {
        id: slider
        objectName: "readerSizeSlider"
        width: parent.width
        from: 12
        to: 24
        stepSize: 1
        snapMode: Slider.SnapAlways
        value: root.model ? root.model.fontSize : 16
        onMoved: root.model.setFontSize(value)
        background: Item {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - 2
            width: slider.availableWidth
            height: 4
            Rectangle {
                anchors.fill: parent
                radius: 2
                color: Qt.alpha(Theme.colors.primary, 0.2)
            }
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: Theme.colors.primary
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 20
            height: 20
            radius: 10
            color: Theme.colors.primary
        }
    }
    Item {
        width: parent.width
        height: 32
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Arabic text"
            style: AppTypography.base(500, 15)
            color: Theme.colors.textPrimary
        }
        AppSwitch {
            objectName: "readerArabicSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: root.model ? root.model.showArabic : true
            Accessible.name: "Arabic text"
            onChanged: function(value) { root.model.showArabic = value }
        }
    }
    Item {
        visible: root.model ? root.model.hasGrading : false
        width: parent.width
        height: visible ? 32 : 0
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Grading (status)"
            style: AppTypography.base(500, 15)
            color: Theme.colors.textPrimary
        }
        AppSwitch {
            objectName: "readerGradingSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: root.model ? root.model.showGrading : true
            Accessible.name: "Grading (status)"
            onChanged: function(value) { root.model.showGrading = value }
        }
    }
    AppText {
        text: "Reading mode"
        style: AppTypography.base(500, 15)
        color: Theme.colors.textPrimary
    }
    Row {
        spacing: 12
        ModeButton {
            objectName: "readerPageMode"
            label: "Page"
            icon: "menu_book"
            selected: root.model ? !root.model.scrollMode : true
            onPressed: root.model.scrollMode = false
        }
        ModeButton {
            objectName: "readerScrollMode"
            label: "Scroll"
            icon: "view_agenda"
            selected: root.model ? root.model.scrollMode : false
            onPressed: root.model.scrollMode = true
        }
    }
}
