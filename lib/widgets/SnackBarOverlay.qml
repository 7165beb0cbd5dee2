import QtQuick
import Miqvera

// The message bar at the bottom of the window, in the edition's text face.
Item {
    id: overlay
    property string fontFamily: AppFonts.poppins

    anchors.fill: parent
    z: 999

    // The bar and its texts are made the first time a message shows: a
    // start that shows none sets up none of their typefaces.
    Loader {
        anchors.fill: parent
        active: SnackBarService.generation > 0
        sourceComponent: Item {
            Rectangle {
                objectName: "snackBar"
                visible: SnackBarService.visible
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: label.implicitHeight + 28
                color: SnackBarService.color

                AppIcon {
                    id: leadingIcon
                    objectName: "snackBarIcon"
                    visible: SnackBarService.icon !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    x: 16
                    name: SnackBarService.icon
                    size: 20
                    color: AppColors.textOn(SnackBarService.color)
                }
                Text {
                    id: label
                    objectName: "snackBarText"
                    anchors.verticalCenter: parent.verticalCenter
                    x: leadingIcon.visible ? 48 : 16
                    width: parent.width - x - 16
                    text: SnackBarService.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.textOn(SnackBarService.color)
                    font.family: overlay.fontFamily
                    font.pixelSize: 14
                }
            }
        }
    }
}
