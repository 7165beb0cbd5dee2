import QtQuick
import Miqvera

// The toast pill at the top right of the window. It slides in from one full
// width to the right, overshooting a little, and a tap removes it.
Item {
    id: overlay
    anchors.fill: parent
    z: 1000

    Item {
        id: slot
        objectName: "toast"
        visible: ToastService.visible
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        width: content.width
        height: content.height

        property real slide: 0
        transform: Translate { x: slot.slide * slot.width }

        Connections {
            target: ToastService
            function onGenerationChanged() { entrance.restart() }
        }
        NumberAnimation {
            id: entrance
            target: slot
            property: "slide"
            from: 1.0
            to: 0.0
            duration: 400
            easing.type: Easing.OutBack
        }

        // The pill and its texts are made the first time a toast shows:
        // a start that shows none sets up none of their typefaces.
        Loader {
            id: content
            active: ToastService.generation > 0
            sourceComponent: Item {
                width: pill.width
                height: pill.height

                SoftShadow {
                    width: pill.width
                    height: pill.height
                    radius: 30
                    color: Qt.rgba(0, 0, 0, 0.15)
                    offsetY: 4
                    blur: 10
                }
                Rectangle {
                    id: pill
                    objectName: "toastPill"
                    // The icon and its 10-pixel gap, when there is an icon.
                    readonly property real iconSpace: icon.visible ? icon.implicitWidth + 10 : 0
                    radius: 30
                    color: ToastService.color
                    Behavior on color { ColorAnimation { duration: 200 } }
                    width: 16 + iconSpace + message.width + 16
                    height: Math.max(icon.visible ? icon.implicitHeight : 0, message.height) + 24

                    Text {
                        id: icon
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: text.length > 0
                        text: ToastService.iconText
                        textFormat: Text.PlainText
                        font.family: AppFonts.iconFamily(ToastService.iconFontFamily)
                        font.pixelSize: 18
                        color: AppColors.textOn(ToastService.color)
                    }
                    Text {
                        id: message
                        objectName: "toastMessage"
                        x: 16 + pill.iconSpace
                        y: 12
                        // The pill is at most 400 pixels wide; longer text wraps.
                        width: Math.min(implicitWidth, 400 - 32 - pill.iconSpace)
                        text: ToastService.message
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppColors.textOn(ToastService.color)
                        font.family: AppFonts.poppins
                        font.pixelSize: 13
                        font.weight: Font.Medium
                    }
                    TapHandler { onTapped: ToastService.remove() }
                }
            }
        }
    }
}
