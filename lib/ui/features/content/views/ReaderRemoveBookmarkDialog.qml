import QtQuick
import Miqvera

// Asks before a du'a's bookmark goes; "Remove" closes it once removed.
AppDialogPanel {
    id: root
    objectName: "readerRemoveBookmarkDialog"

    property ReaderModel model
    property int index

    title: "Remove bookmark?"
    implicitWidth: 320
    actions: [
        TasbihTextButton {
            objectName: "removeBookmarkCancel"
            label: "Cancel"
            onPressed: PhoneNavigator.closeModalOf(root)
        },
        TasbihTextButton {
            objectName: "removeBookmarkConfirm"
            label: "Remove"
            color: Theme.colors.error
            weight: 600
            onPressed: root.model.removeBookmark(root.index, root)
        }
    ]
}
