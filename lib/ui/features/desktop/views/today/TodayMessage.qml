import QtQuick
import Miqvera

// What Today says instead of the day when there is none to show (no city,
// no times at the place, no connection), with the way on. The loader that
// shows it sets its width.
Column {
    id: root
    objectName: "todayMessage"

    required property TodayPresenter presenter
    readonly property var pal: Theme.desktopPalette

    spacing: 10

    AppText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        objectName: "todayMessageHeading"
        text: root.presenter.messageHeading
        style: DesktopType.serif(44)
        color: root.pal.text
    }
    AppText {
        objectName: "todayMessageText"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: root.presenter.messageText
        style: DesktopType.sans(14)
        color: root.pal.text2
    }
    Item { width: 1; height: 8 }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        DesktopButton {
            objectName: "changeMethodButton"
            visible: root.presenter.offersMethodChange
            label: "Change method"
            variant: AppButtonVariant.Secondary
            size: AppButtonSize.Medium
            onPressed: root.presenter.changeMethod()
        }
        DesktopButton {
            objectName: "tryAgainButton"
            label: "Try again"
            variant: AppButtonVariant.Primary
            size: AppButtonSize.Medium
            onPressed: root.presenter.load()
        }
    }
}
