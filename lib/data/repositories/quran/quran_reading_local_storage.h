#pragma once

#include <QMap>
#include <QString>

#include <QCoroTask>

#include <optional>

#include "utils/ordered_variant_map.h"

// The reading progress, the per-ayah notes and the chosen reciter in the
// shared preferences store. Holds nothing itself: every call goes to the
// store. Failures of the store to save are QuranStateErrors.
class QuranReadingLocalStorage {
public:
    static const QString kProgressKey;
    // Where a stored record that cannot be read is kept, so that the next
    // save over it loses nothing.
    static const QString kDamagedKey;

    virtual ~QuranReadingLocalStorage() = default;

    // The stored record's map; without one, the map the older place keys
    // give (only a position); else nothing. Reading writes nothing. A stored
    // text that is not JSON throws QuranFormatError, one that is not an
    // object QuranRecordTypeError.
    virtual QCoro::Task<std::optional<OrderedVariantMap>> read();
    // The map the older place keys give, whatever the record holds.
    virtual QCoro::Task<std::optional<OrderedVariantMap>> readLegacy();
    // Copies the stored record's value under kDamagedKey.
    virtual QCoro::Task<> setAsideDamaged();
    virtual QCoro::Task<> write(OrderedVariantMap json);

    // Verse key to trimmed note for every non-empty note of the chapter.
    virtual QCoro::Task<QMap<QString, QString>> readNotesForChapter(int chapter);
    // Stores the trimmed text; text that is only white space is refused
    // with a QuranArgumentError naming "text".
    virtual QCoro::Task<> writeNote(QString verseKey, QString text);
    virtual QCoro::Task<> deleteNote(QString verseKey);
    virtual QCoro::Task<std::optional<qint64>> readSelectedReciterId();
    virtual QCoro::Task<> writeSelectedReciterId(qint64 reciterId);
};
