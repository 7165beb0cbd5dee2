#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

struct BookmarkItem;

// A reader page to open: its route and the arguments it starts with.
struct ReaderTarget {
    QString route;
    QVariantMap args;

    friend bool operator==(const ReaderTarget &, const ReaderTarget &) = default;
};

// The chapter and ayah of a verse key "c:a"; a part that is missing or not a
// number counts as 1.
struct VerseRef {
    int chapter = 1;
    int ayah = 1;
};
VerseRef parseVerseKey(const QString &verseKey);

// The text as a plain decimal integer (an optional "-" and digits only), or
// nothing.
std::optional<qint64> readDecimalId(const QString &text);

// Where the readers are opened from a search card or a bookmark.
namespace reader_targets {

// The translation reader at the key's ayah, titled by surahName.
ReaderTarget quranAyah(const QString &surahName, const QString &verseKey);
// A hadith of a collection (its key as stored), at the hadith when given.
ReaderTarget hadith(const QString &collection, std::optional<qint64> id);
// A du'a of a category, at the du'a when given.
ReaderTarget dua(const QString &category, std::optional<qint64> id);
// A feeling's du'a, at the du'a when given.
ReaderTarget feelingDua(const QString &feeling, std::optional<qint64> id);
// The reader of a saved item by its type; nothing for an unknown type.
std::optional<ReaderTarget> ofBookmark(const BookmarkItem &item);

} // namespace reader_targets
