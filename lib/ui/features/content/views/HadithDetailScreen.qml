import QtQuick
import Miqvera

// The hadith of one collection, or of one of its chapters, at the last page
// read or at a given hadith.
ReaderScreen {
    id: root
    objectName: "hadithDetailScreen"

    // The collection key as stored.
    property string collection
    // The hadith to open at, by id; undefined for the last page read.
    property var initialHadithId
    // The chapter title; empty for the whole collection.
    property string chapterEnglish

    offlineFailure: true
    model: HadithReaderModel {
        collection: root.collection
        chapter: root.chapterEnglish
        initialId: root.initialHadithId
    }
}
