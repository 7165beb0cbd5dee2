import QtQuick
import Miqvera

// A small round preview of a prayer's sky.
Rectangle {
    id: root

    property string name
    property real size: 20
    readonly property skyScene scene: SkyScenes.sceneFor(name)

    width: size
    height: size
    radius: size / 2
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.14)
    gradient: Gradient {
        GradientStop { position: SkyScenes.stops[0]; color: root.scene.colors[0] }
        GradientStop { position: SkyScenes.stops[1]; color: root.scene.colors[1] }
        GradientStop { position: SkyScenes.stops[2]; color: root.scene.colors[2] }
        GradientStop { position: SkyScenes.stops[3]; color: root.scene.colors[3] }
    }
}
