/*
 * Maps reading progress, notes and the chosen reciter onto keys of the shared preferences store.
 * Progress is one JSON text under a single key, with a fallback that rebuilds a position from
 * older separate keys, while each note has a key of its own made from a prefix and the verse key.
 * Reads tell "nothing stored" from "stored but unreadable": the first gives an empty result or the
 * older position, the second throws, and the caller may then call setAsideDamaged before writing
 * again.
 */
#include "data/repositories/quran/quran_reading_local_storage.h"

#include "domain/models/quran/quran_record_errors.h"
#include "utils/ordered_json.h"
#include "utils/shared_stores.h"

namespace {
// Followed by the verse key, as in "quran_note_2:255".
const QString kNotePrefix = QStringLiteral("quran_note_");
const QString kReciterKey = QStringLiteral("quran_selected_reciter_id");
} // namespace

const QString QuranReadingLocalStorage::kProgressKey = QStringLiteral("quran_reading_progress_v1");
const QString QuranReadingLocalStorage::kDamagedKey = QStringLiteral("quran_reading_progress_v1_damaged");

QCoro::Task<std::optional<OrderedVariantMap>> QuranReadingLocalStorage::read()
{
    const Preferences &store = sharedPreferences();
    const QVariant stored = store.get(kProgressKey);
    // Only a missing record leads to the older keys. One that is present but broken throws below,
    // so that the caller can keep it before anything is saved over it.
    if (!stored.isValid()) {
        QCoro::Task<std::optional<OrderedVariantMap>> reading = readLegacy();
        const std::optional<OrderedVariantMap> legacy = co_await std::move(reading);
        co_return legacy;
    }
    if (stored.metaType().id() != QMetaType::QString)
        throw QuranRecordTypeError("the stored Quran reading progress is not a text");
    const std::optional<QVariant> document = ordered_json::readDocument(stored.toString());
    if (!document)
        throw QuranFormatError("the stored Quran reading progress is not JSON");
    // Valid JSON may still be a list or a bare number, which cannot serve as a record.
    if (document->metaType() != QMetaType::fromType<OrderedVariantMap>())
        throw QuranRecordTypeError("the stored Quran reading progress is not a JSON object");
    co_return document->value<OrderedVariantMap>();
}

// The chapter decides whether there is an older position at all; the other keys are optional and
// get defaults.
QCoro::Task<std::optional<OrderedVariantMap>> QuranReadingLocalStorage::readLegacy()
{
    const Preferences &store = sharedPreferences();
    const std::optional<qint64> chapter = store.getInt(QStringLiteral("last_read_chapter"));
    if (!chapter)
        co_return std::nullopt;
    // The ayah is set to 1, the start of the chapter, since none of the keys read here gives one.
    const OrderedVariantMap position{
        {QStringLiteral("chapter"), *chapter},
        {QStringLiteral("ayah"), 1},
        {QStringLiteral("page"), store.getInt(QStringLiteral("mushaf_last_page")).value_or(1)},
        {QStringLiteral("surahName"), store.getString(QStringLiteral("last_read_surah")).value_or(QString())}};
    // Wrapped under "position" so that the result has the shape of a stored record and goes
    // through the same parsing.
    co_return OrderedVariantMap{{QStringLiteral("position"), QVariant::fromValue(position)}};
}

// Leaves the record itself in place and replaces any copy set aside earlier. A value that is not a
// text is written out as JSON, since the copy is stored as a string.
QCoro::Task<> QuranReadingLocalStorage::setAsideDamaged()
{
    Preferences &store = sharedPreferences();
    const QVariant stored = store.get(kProgressKey);
    const QString text = stored.metaType().id() == QMetaType::QString ? stored.toString()
                                                                       : ordered_json::writeValue(stored);
    if (!store.setString(kDamagedKey, text))
        throw QuranStateError("Could not keep the unreadable Quran reading progress.");
    co_return;
}

QCoro::Task<> QuranReadingLocalStorage::write(OrderedVariantMap json)
{
    if (!sharedPreferences().setString(kProgressKey, ordered_json::write(json)))
        throw QuranStateError("Could not save Quran reading progress.");
    co_return;
}

// For chapter 2, the key "quran_note_2:255" is cut to "2:255", which starts with "2:" and becomes
// the map's key. Notes that are blank after trimming are left out.
QCoro::Task<QMap<QString, QString>> QuranReadingLocalStorage::readNotesForChapter(int chapter)
{
    const Preferences &store = sharedPreferences();
    // The colon keeps chapter 2 from picking up the notes of 12 and 22.
    const QString chapterPrefix = QString::number(chapter) + QLatin1Char(':');
    QMap<QString, QString> notes;
    const QStringList keys = store.keys();
    for (const QString &key : keys) {
        if (!key.startsWith(kNotePrefix))
            continue;
        const QString verseKey = key.mid(kNotePrefix.size());
        if (!verseKey.startsWith(chapterPrefix))
            continue;
        const QString note = store.getChecked<QString>(key).value_or(QString()).trimmed();
        if (!note.isEmpty())
            notes.insert(verseKey, note);
    }
    co_return notes;
}

QCoro::Task<> QuranReadingLocalStorage::writeNote(QString verseKey, QString text)
{
    // Checked before the store is touched, so a refused note leaves the earlier one as it was.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw QuranArgumentError(QStringLiteral("text"), text,
                                 QStringLiteral("Invalid argument (text): a note must not be empty: \"%1\"").arg(text));
    if (!sharedPreferences().setString(kNotePrefix + verseKey, trimmed))
        throw QuranStateError("Could not save the Quran note.");
    co_return;
}

QCoro::Task<> QuranReadingLocalStorage::deleteNote(QString verseKey)
{
    if (!sharedPreferences().remove(kNotePrefix + verseKey))
        throw QuranStateError("Could not delete the Quran note.");
    co_return;
}

// Gives nullopt when no reciter has been stored.
QCoro::Task<std::optional<qint64>> QuranReadingLocalStorage::readSelectedReciterId()
{
    co_return sharedPreferences().getInt(kReciterKey);
}

QCoro::Task<> QuranReadingLocalStorage::writeSelectedReciterId(qint64 reciterId)
{
    if (!sharedPreferences().setInt(kReciterKey, reciterId))
        throw QuranStateError("Could not save the selected Quran reciter.");
    co_return;
}
