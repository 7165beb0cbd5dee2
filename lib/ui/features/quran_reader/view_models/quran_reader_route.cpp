/*
 * Builds the argument map with which the reader is opened, from a chapter number or from a verse
 * key. The other two builders end in args(), so the map's keys are written in one place. A verse
 * key with a bad chapter gives no map, while a bad ayah part falls back to 1.
 */
#include "ui/features/quran_reader/view_models/quran_reader_route.h"

namespace {

constexpr int kSurahs = 114;

// Text that is not a number and a number too large for int both come back as nullopt.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

namespace QuranReaderRoute {

QVariantMap args(const QString &surahName, int chapter, std::optional<int> ayah)
{
    QVariantMap map{{QStringLiteral("surahName"), surahName}, {QStringLiteral("chapter"), chapter}};
    // The key is left out rather than set to a default, so the receiver can tell that no ayah was
    // asked for.
    if (ayah)
        map.insert(QStringLiteral("ayah"), *ayah);
    return map;
}

QVariantMap argsForChapter(int chapter) { return args(QStringLiteral("Surah ") + QString::number(chapter), chapter); }

std::optional<QVariantMap> argsForVerseKey(const QString &surahName, const QString &verseKey)
{
    const std::optional<int> chapter = wholeNumber(verseKey.section(QLatin1Char(':'), 0, 0));
    if (!chapter || *chapter < 1 || *chapter > kSurahs)
        return std::nullopt;
    // Takes everything after the first colon: "2:255" gives 255, while "2:255:3" leaves "255:3",
    // which is no number and so ends as ayah 1.
    const std::optional<int> ayah =
        verseKey.contains(QLatin1Char(':')) ? wholeNumber(verseKey.section(QLatin1Char(':'), 1)) : std::nullopt;
    return args(surahName, *chapter, ayah.value_or(1));
}

} // namespace QuranReaderRoute
