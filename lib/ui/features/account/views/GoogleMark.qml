import QtQuick
import Miqvera

// The four-colour Google mark of the sign-in buttons, in its own colours
// whatever the button's.
Image {
    property real size: 22

    objectName: "googleMark"
    width: size
    height: size
    // The provider draws at this size times the device pixel ratio.
    sourceSize: Qt.size(Math.ceil(size), Math.ceil(size))
    source: Glyphs.googleMark
    fillMode: Image.PreserveAspectFit
    smooth: true
}
