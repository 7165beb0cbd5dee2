import QtQuick
import Miqvera

// The kit's blocks in the states the view tests drive.
Item {
    id: root
    width: 800
    height: 600

    property int pressedCount: 0
    property int changedCount: 0
    property bool lastChangedValue: false

    Column {
        spacing: 8
        AppButton { objectName: "loadingButton"; label: "Save"; loading: true; onPressed: root.pressedCount++ }
        AppButton { objectName: "readyButton"; label: "Save"; onPressed: root.pressedCount++ }
        AppButton { objectName: "inertButton"; label: "Save" }
        AppSwitch { objectName: "inertSwitch"; value: false }
        AppSwitch {
            objectName: "liveSwitch"
            value: false
            onChanged: (value) => {
                root.changedCount++
                root.lastChangedValue = value
            }
        }
    }

    Rectangle {
        objectName: "inheritedSwatch"
        x: 400
        width: 20
        height: 20
        color: Theme.colors.background
    }
    Item {
        objectName: "darkScope"
        x: 400
        y: 40
        Theme.mode: Theme.Dark
        Rectangle {
            objectName: "darkSwatch"
            width: 20
            height: 20
            color: Theme.colors.background
        }
        AppDialog {
            objectName: "scopedDialog"
            title: "In the dark"
        }
    }
}
