/*
 * Turns search cards and bookmarks into a reader route with its starting arguments. Text ids and
 * verse keys are parsed strictly by readDecimalId, and a bad one does not stop the reader from
 * opening: an id is left out and a verse part becomes 1.
 */
#include "ui/features/content/services/reader_targets.h"

#include "domain/models/bookmark.h"

namespace {

int partOrOne(const QString &part)
{
    const std::optional<qint64> value = readDecimalId(part);
    // "0", "-3" and "100001" all give 1; the upper bound also keeps the cast to int from
    // overflowing.
    if (!value || *value < 1 || *value > 100000)
        return 1;
    return int(*value);
}

// Without an id the key is absent from the map, rather than present with an empty value.
QVariantMap withId(QVariantMap args, const QString &key, std::optional<qint64> id)
{
    if (id)
        args.insert(key, *id);
    return args;
}

} // namespace

VerseRef parseVerseKey(const QString &verseKey)
{
    const qsizetype colon = verseKey.indexOf(QLatin1Char(':'));
    VerseRef ref;
    ref.chapter = partOrOne(colon < 0 ? verseKey : verseKey.left(colon));
    // "2:255" gives 2 and 255, "2" gives 2 and 1, and "2:255:7" ignores the third part.
    ref.ayah = colon < 0 ? 1 : partOrOne(verseKey.mid(colon + 1).section(QLatin1Char(':'), 0, 0));
    return ref;
}

std::optional<qint64> readDecimalId(const QString &text)
{
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Rejects "" and a lone "-". The 19 characters include any sign.
    if (text.size() == start || text.size() > 19)
        return std::nullopt;
    // toLongLong alone would also accept "+5" or surrounding spaces.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Nineteen digits can still overflow, as 9999999999999999999 does.
    if (!ok)
        return std::nullopt;
    return value;
}

namespace reader_targets {

ReaderTarget quranAyah(const QString &surahName, const QString &verseKey)
{
    const VerseRef ref = parseVerseKey(verseKey);
    return {QStringLiteral("QuranTranslationScreen"),
            {{QStringLiteral("surahName"), surahName},
             {QStringLiteral("chapter"), ref.chapter},
             {QStringLiteral("ayah"), ref.ayah}}};
}

ReaderTarget hadith(const QString &collection, std::optional<qint64> id)
{
    return {QStringLiteral("HadithDetailScreen"),
            withId({{QStringLiteral("collection"), collection}}, QStringLiteral("initialHadithId"), id)};
}

ReaderTarget dua(const QString &category, std::optional<qint64> id)
{
    return {QStringLiteral("DuaDetailScreen"),
            withId({{QStringLiteral("category"), category}}, QStringLiteral("initialDuaId"), id)};
}

ReaderTarget feelingDua(const QString &feeling, std::optional<qint64> id)
{
    return {QStringLiteral("FeelingDetailScreen"),
            withId({{QStringLiteral("feeling"), feeling}}, QStringLiteral("initialDuaId"), id)};
}

std::optional<ReaderTarget> ofBookmark(const BookmarkItem &item)
{
    const std::optional<qint64> id = readDecimalId(item.contentId);
    if (item.type == QLatin1String("hadith"))
        return hadith(item.collectionName, id);
    if (item.type == QLatin1String("dua"))
        return dua(item.collectionName, id);
    if (item.type == QLatin1String("feeling_dua"))
        return feelingDua(item.collectionName, id);
    // A verse bookmark's contentId is a verse key such as "2:255", so the text is passed on
    // instead of id.
    if (item.type == QLatin1String("quran_ayah"))
        return quranAyah(item.collectionName, item.contentId);
    return std::nullopt;
}

} // namespace reader_targets
