#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// How other screens open the translation reader: its route and arguments.
namespace QuranReaderRoute {

inline const QString kName = QStringLiteral("QuranTranslationScreen");

// The reader on a surah; without an ayah it opens on the first.
QVariantMap args(const QString &surahName, int chapter, std::optional<int> ayah = std::nullopt);
// A search result of a whole chapter: "Surah " and its number, from ayah 1.
QVariantMap argsForChapter(int chapter);
// A saved or found ayah by its verse key ("2:255"): the ayah part when it is
// a number, else ayah 1; none when the chapter part is not a chapter number.
std::optional<QVariantMap> argsForVerseKey(const QString &surahName, const QString &verseKey);

} // namespace QuranReaderRoute
