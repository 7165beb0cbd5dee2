import QtQuick
import Miqvera

// The du'a kept for one feeling, in its family's colour.
ReaderScreen {
    id: root
    objectName: "feelingDetailScreen"

    // The feeling's name as the picker lists it.
    property string feeling
    // The du'a to open at, by id; undefined for the last page read.
    property var initialDuaId

    gradientColors: ["#2A1B3D", "#6E4A86", "#C97B8B"]
    notice: feelingModel.reachOutText
    model: FeelingReaderModel {
        id: feelingModel
        feeling: root.feeling
        initialId: root.initialDuaId
    }
}
