import QtQuick
import Miqvera

// The night sky with the logo mark while the stored place is read.
SkyLayer {
    objectName: "startupWait"
    scene: SkyScenes.sceneFor("Isha")

    Image {
        anchors.centerIn: parent
        source: Glyphs.logoSource("#FFFFFF")
        sourceSize: Qt.size(120, 120)
        width: 120
        height: 120
        fillMode: Image.PreserveAspectFit
        opacity: 0.92
        smooth: true
    }
}
