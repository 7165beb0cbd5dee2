import QtQuick
import QtQuick.Controls as Controls
import Qt.labs.folderlistmodel
import Miqvera

// The picker the Notifications screen chooses an azan sound with: one folder
// at a time, its folders and its sound files, starting in the user's music
// folder (or home). It is drawn in the app's theme and fits a phone's width,
// where Qt's own file dialog stays light and lays a file's size over its date.
Item {
    id: root

    // "Sounds (*.mp3 *.wav ...)": the patterns between the brackets are shown.
    property var nameFilters: []
    property url startFolder
    // The screen's file picker, which names folders and their parents.
    property QtObject folders
    // The folder in view. Kept here: the folder model tells of a new folder
    // only once it has read one, never for an empty one.
    property url shownFolder
    readonly property url shownParent: root.folders ? root.folders.parentFolder(root.shownFolder) : ""
    readonly property alias shown: popup.visible

    signal picked(url file)
    signal dismissed()

    function open() {
        root.show(root.startFolder)
        popup.chosen = false
        popup.open()
    }
    function reject() { popup.close() }
    function show(folder) {
        root.shownFolder = folder
        files.folder = folder
    }

    function patterns() {
        const all = []
        for (const filter of root.nameFilters) {
            const inside = /\(([^)]*)\)/.exec(filter)
            for (const glob of (inside ? inside[1] : filter).split(" "))
                if (glob.length > 0)
                    all.push(glob)
        }
        return all
    }

    FolderListModel {
        id: files
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        sortCaseSensitive: false
        nameFilters: root.patterns()
    }

    Controls.Popup {
        id: popup
        objectName: "soundPicker"
        // Set once a file is taken, so the closing says picked, not dismissed.
        property bool chosen: false

        parent: Controls.Overlay.overlay
        modal: true
        focus: true
        closePolicy: Controls.Popup.CloseOnEscape | Controls.Popup.CloseOnPressOutside
        width: Math.min(parent ? parent.width - 24 : 360, 560)
        height: parent ? Math.min(parent.height - PhoneSystem.safeTop - PhoneSystem.safeBottom - 48, 640) : 480
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        padding: 0
        onClosed: if (!chosen) root.dismissed()

        Controls.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
        background: Rectangle {
            radius: 20
            color: Theme.colors.backgroundCard
        }

        contentItem: Item {
            Keys.onBackPressed: popup.close()

            AppText {
                id: title
                objectName: "soundPickerTitle"
                x: 20
                y: 18
                width: parent.width - 40
                text: "Choose an azan sound"
                elide: Text.ElideRight
                style: AppTypography.base(700, 18)
                color: Theme.colors.textPrimary
            }

            // The folder shown, with the way up.
            Item {
                id: place
                anchors.top: title.bottom
                anchors.topMargin: 10
                x: 12
                width: parent.width - 24
                height: 44
                Rectangle {
                    id: up
                    objectName: "soundPickerUp"
                    width: 40
                    height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 20
                    opacity: upTap.enabled ? 1 : 0.4
                    color: upTap.pressed ? Qt.alpha(Theme.colors.primary, 0.2) : Qt.alpha(Theme.colors.primary, 0.1)
                    Accessible.role: Accessible.Button
                    Accessible.name: "Up one folder"
                    AppIcon {
                        anchors.centerIn: parent
                        name: "arrow_upward"
                        size: 20
                        color: Theme.colors.primary
                    }
                    TapHandler {
                        id: upTap
                        enabled: root.shownParent.toString() !== ""
                        onTapped: root.show(root.shownParent)
                    }
                }
                AppText {
                    objectName: "soundPickerFolder"
                    anchors.left: up.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.folders ? root.folders.folderLabel(root.shownFolder) : ""
                    elide: Text.ElideMiddle
                    style: AppTypography.base(500, 13)
                    color: Theme.colors.textSecondary
                }
            }

            Rectangle {
                id: rule
                anchors.top: place.bottom
                anchors.topMargin: 6
                width: parent.width
                height: 1
                color: Qt.alpha(Theme.colors.textTertiary, 0.3)
            }

            ListView {
                id: list
                objectName: "soundPickerList"
                anchors.top: rule.bottom
                anchors.bottom: footer.top
                width: parent.width
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: files
                delegate: Item {
                    id: entry
                    required property string fileName
                    required property url fileUrl
                    required property bool fileIsDir
                    required property var fileSize
                    required property date fileModified
                    required property int index
                    objectName: "soundPickerEntry" + index
                    width: ListView.view.width
                    height: 60

                    Rectangle {
                        anchors.fill: parent
                        color: tap.pressed ? Qt.alpha(Theme.colors.primary, 0.12) : "transparent"
                    }
                    AppIcon {
                        id: kind
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        name: entry.fileIsDir ? "folder" : "music_note"
                        size: 24
                        color: entry.fileIsDir ? Theme.colors.textSecondary : Theme.colors.primary
                    }
                    Column {
                        anchors.left: kind.right
                        anchors.leftMargin: 14
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        AppText {
                            width: parent.width
                            text: entry.fileName
                            elide: Text.ElideMiddle
                            style: AppTypography.base(500, 15)
                            color: Theme.colors.textPrimary
                        }
                        // Size, then date, one after the other: they never meet.
                        AppText {
                            visible: !entry.fileIsDir
                            width: parent.width
                            text: Qt.locale().formattedDataSize(entry.fileSize) + "  ·  "
                                  + Qt.formatDate(entry.fileModified, Qt.locale().dateFormat(Locale.ShortFormat))
                            elide: Text.ElideRight
                            style: AppTypography.base(400, 12)
                            color: Theme.colors.textSecondary
                        }
                    }
                    TapHandler {
                        id: tap
                        onTapped: {
                            if (entry.fileIsDir) {
                                root.show(entry.fileUrl)
                                return
                            }
                            popup.chosen = true
                            popup.close()
                            root.picked(entry.fileUrl)
                        }
                    }
                }

                AppText {
                    objectName: "soundPickerEmpty"
                    visible: list.count === 0
                    anchors.centerIn: parent
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "No folders or sound files here"
                    style: AppTypography.base(400, 14)
                    color: Theme.colors.textSecondary
                }
            }

            Item {
                id: footer
                anchors.bottom: parent.bottom
                width: parent.width
                height: 60
                AppButton {
                    objectName: "soundPickerCancel"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Cancel"
                    variant: AppButtonVariant.Text
                    size: AppButtonSize.Medium
                    onPressed: popup.close()
                }
            }
        }
    }
}
