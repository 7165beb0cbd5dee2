import QtQuick
import Miqvera

// One text of a widget preview, exactly as its look gives it: a preview keeps
// its proportions whatever the user's text size. A role the look lacks (for
// the moment a design is swapped for another) draws nothing.
AppText {
    property var part

    text: part ? part.text : ""
    style: part ? part.style : AppTypography.bodyMedium
    color: part ? part.color : "transparent"
    visible: part ? part.visible : false
    followsTextScale: false
}
