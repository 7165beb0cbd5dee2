import QtQuick
import Miqvera

// A named line icon of the Quran screens at size × size, painted wholly in
// one colour.
Image {
    property string name
    property real size: 20
    property color color: Theme.colors.textSecondary

    width: size
    height: size
    // The provider draws at this size times the device pixel ratio.
    sourceSize: Qt.size(Math.ceil(size), Math.ceil(size))
    source: QuranKit.iconSource(name, color)
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
