import QtQuick
import Miqvera

// The desktop kit's controls in the states the view tests drive.
Item {
    id: root
    width: 900
    height: 600

    property int pressedCount: 0
    property var changes: []

    Column {
        x: 20
        y: 20
        spacing: 12
        DesktopButton { objectName: "inertButton"; label: "Inert" }
        DesktopButton { objectName: "loadingButton"; label: "Saving"; loading: true; glyph: "check"; onPressed: root.pressedCount++ }
        DesktopButton { objectName: "readyButton"; label: "Save"; glyph: "check"; onPressed: root.pressedCount++ }
        DesktopButton { objectName: "textButton"; label: "Later"; variant: AppButtonVariant.Text; onPressed: root.pressedCount++ }
        DesktopSegmented {
            objectName: "liveSegmented"
            segments: [{ value: "a", label: "One" }, { value: "b", label: "Two" }]
            value: "a"
            onChanged: (value) => root.changes = root.changes.concat([value])
        }
        DesktopSegmented {
            objectName: "inertSegmented"
            segments: [{ value: 1, label: "One" }, { value: 2, label: "Two" }]
            value: 1
        }
        DesktopAvatar { objectName: "emptyAvatar"; displayName: "  "; size: 40 }
        DesktopAvatar { objectName: "httpAvatar"; displayName: "yusuf"; pictureUrl: "http://pictures.example/y.png"; size: 40 }
        DesktopAvatar { objectName: "httpsAvatar"; displayName: "zaynab"; pictureUrl: "https://pictures.example/z.png"; size: 40 }
    }

    // Two one-line texts over an area that takes the hover, as in a
    // clickable row: one cut short, one whole.
    MouseArea {
        x: 500
        y: 20
        width: 300
        height: 80
        hoverEnabled: true
    }
    DesktopElidedText { objectName: "cutText"; x: 500; y: 20; width: 40; text: "Sign in from Preferences" }
    DesktopElidedText { objectName: "wholeText"; x: 500; y: 60; text: "Jumuah" }
}
