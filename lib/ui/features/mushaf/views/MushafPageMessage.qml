import QtQuick
import Miqvera

// A page that could not be shown: the no-connection icon, why, and Retry.
Column {
    id: message
    property string text
    property color color
    property color buttonColor
    signal retry()

    spacing: 8
    width: 260

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "wifi_off"
        size: 40
        color: message.color
    }
    Text {
        objectName: "mushafPageError"
        width: message.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: message.text
        color: message.color
        font.family: AppFonts.poppins
        font.pixelSize: 12
    }
    Text {
        id: retryLabel
        objectName: "mushafPageRetry"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Retry"
        color: message.buttonColor
        font.family: AppFonts.poppins
        font.pixelSize: 14
        font.weight: Font.Medium
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: message.retry()
        TapHandler {
            onTapped: message.retry()
        }
    }
}
