import QtQuick
import Miqvera

// The du'a of one category, at the last page read or at a given du'a.
ReaderScreen {
    id: root
    objectName: "duaDetailScreen"

    // The category's name as stored.
    property string category
    // The du'a to open at, by id; undefined for the last page read.
    property var initialDuaId

    model: DuaReaderModel {
        category: root.category
        initialId: root.initialDuaId
    }
}
