import QtQuick
import Miqvera

// One dialog or bottom sheet over the pages: its barrier and its content.
// The navigator brings it in and out by progress (0 hidden, 1 shown).
FocusScope {
    id: modal

    property bool sheet: false
    property color barrierColor: "#8A000000"
    property bool barrierDismissible: true
    property string barrierLabel
    property real progress: 0
    property bool closing: false
    // How many pages lay below it when it opened: a page pushed later covers it.
    property int pagesBelow: 0
    property Item content: null
    readonly property Item contentHolder: holder

    anchors.fill: parent

    Rectangle {
        objectName: "phoneModalBarrier"
        anchors.fill: parent
        color: modal.barrierColor
        opacity: modal.progress
        Accessible.role: Accessible.Button
        Accessible.name: modal.barrierLabel
        // Taps are taken but not acted on until it has come all the way in:
        // the second tap of the quick double tap that opened it lands here and
        // would close it again at once.
        MouseArea {
            anchors.fill: parent
            enabled: !modal.closing
            onClicked: {
                if (modal.progress >= 1)
                    PhoneNavigator.barrierTapped(modal)
            }
        }
    }

    Item {
        id: holder
        objectName: "phoneModalContent"
        readonly property real wantedHeight: modal.content && modal.content.implicitHeight > 0
                                             ? modal.content.implicitHeight : modal.height / 2
        width: modal.sheet ? modal.width
                           : Math.min(modal.content && modal.content.implicitWidth > 0
                                      ? modal.content.implicitWidth : modal.width, modal.width - 48)
        height: Math.min(wantedHeight, modal.sheet ? modal.height : modal.height - 48)
        x: (modal.width - width) / 2
        y: modal.sheet ? modal.height - height * modal.progress : (modal.height - height) / 2
        opacity: modal.sheet ? 1 : modal.progress

        // A tap on the content's own background stays with it.
        MouseArea {
            anchors.fill: parent
            z: -1
        }
        // A press that only a handler of the content watches (a button's
        // tap) is taken here, or a handler of the page below would watch it
        // too and take the same tap. Whatever of the content takes the press
        // for itself keeps it.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        }
    }

    onContentChanged: {
        if (!content)
            return
        content.width = Qt.binding(() => holder.width)
        content.height = Qt.binding(() => holder.height)
    }
}
