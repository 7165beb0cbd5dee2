import QtQuick
import Miqvera

Item {
    width: 200
    height: 100

    Text { text: "Fajr 05:12"; font.family: "DejaVu Sans"; font.pixelSize: 14 }
    Text { text: "Asr  15:01"; font.family: "DejaVu Sans"; font.pixelSize: 14 }
    TextInput { text: "Isha"; font.family: "DejaVu Sans"; font.pixelSize: 20; font.weight: Font.Bold }
    Text { text: "hidden"; visible: false; font.pixelSize: 30 }
    Item {
        visible: false
        Text { text: "inside a hidden parent"; font.pixelSize: 31 }
    }
    Text { text: "   "; font.pixelSize: 32 }
    // Laid out at the nearest half point; measured at the size asked for.
    Text {
        text: "pt"; font.family: "DejaVu Sans"; font.pointSize: 7.125
        FontMetrics { font.family: "DejaVu Sans"; font.pointSize: 7.125 }
    }
    Repeater {
        model: [0, 0.25, 0.5, 0.75, 63.5 / 64]
        Text { x: 100 + modelData; y: 50; text: "i"; font.family: "DejaVu Sans"; font.pixelSize: 16 }
    }
    // Its glyph is drawn into a picture of its own, the blur's margin in.
    TextShadow {
        x: 20.5; y: 60; width: 40; height: 30
        text: "w"; font.family: "DejaVu Sans"; font.pixelSize: 18; blurRadius: 1
    }
}
