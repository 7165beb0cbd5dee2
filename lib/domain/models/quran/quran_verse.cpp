/*
 * Derives chapter, text and line layout from the verses and words already loaded; nothing is
 * cached, so each call walks them again. A page builds on its verses: the chapter starts use their
 * keys, and the line map regroups their words by line number.
 */
#include "domain/models/quran/quran_verse.h"

#include <algorithm>

#include "domain/models/quran/quran_record_errors.h"

int QuranVerse::chapterNumber() const
{
    // Section 0 is the part before the first colon, "2" of "2:255". A key without a colon is taken
    // whole, so "2" also gives 2, while an empty key throws.
    return quran_fields::decimal(verseKey.section(QLatin1Char(':'), 0, 0), "the chapter of a verse key");
}

QString QuranVerse::tanzilHafsText() const
{
    QStringList parts;
    for (const QuranWord &word : words) {
        if (!word.isWord())
            continue;
        const QString &text = word.textQpcHafs.isEmpty() ? word.textUthmani : word.textQpcHafs;
        // A word with neither text is left out entirely; joining an empty part would put two
        // spaces in a row.
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

OrderedVariantMap QuranVerse::toJson() const
{
    QVariantList wordMaps;
    wordMaps.reserve(words.size());
    for (const QuranWord &word : words)
        wordMaps << QVariant::fromValue(word.toJson());
    OrderedVariantMap json{
        {QStringLiteral("id"), id},
        {QStringLiteral("verse_number"), verseNumber},
        {QStringLiteral("verse_key"), verseKey},
        {QStringLiteral("hizb_number"), hizbNumber},
        {QStringLiteral("juz_number"), juzNumber},
        {QStringLiteral("page_number"), pageNumber},
        {QStringLiteral("words"), wordMaps},
        {QStringLiteral("text_uthmani"), QString()},
    };
    // The translation is wrapped as a list holding one map with "text". Without one the key is
    // left out, not written as null.
    if (translation)
        json.insert(QStringLiteral("translations"), QVariantList{QVariantMap{{QStringLiteral("text"), *translation}}});
    return json;
}

QList<std::pair<int, qint64>> QuranPage::surahStartLines() const
{
    QList<std::pair<int, qint64>> starts;
    for (const QuranVerse &verse : verses) {
        // The verse needs a word here, since the first word's line is the answer and first() must
        // not be called on an empty list.
        if (verse.verseNumber == 1 && !verse.words.isEmpty())
            starts.append({verse.chapterNumber(), verse.words.first().lineNumber});
    }
    return starts;
}

QMap<qint64, QList<QuranWord>> QuranPage::wordsByLine() const
{
    QMap<qint64, QList<QuranWord>> lines;
    for (const QuranVerse &verse : verses) {
        for (const QuranWord &word : verse.words)
            lines[word.lineNumber].append(word);
    }
    // The ayah number alone orders a line: chapters never share one, each
    // opening under its own heading.
    const auto ayahOf = [](const QuranWord &word) {
        bool ok = false;
        // Section -1 is the part after the last colon, 255 of "2:255". A part that is not decimal
        // counts as ayah 0 and sorts to the front of its line; unlike chapterNumber, this does not
        // throw.
        const int ayah = word.verseKey.section(QLatin1Char(':'), -1).toInt(&ok, 10);
        return ok ? ayah : 0;
    };
    for (auto &line : lines) {
        // Numbers are compared, not texts, so ayah 9 comes before ayah 10. Words equal in both
        // ayah and position keep the order in which the verses listed them.
        std::stable_sort(line.begin(), line.end(), [&](const QuranWord &a, const QuranWord &b) {
            const int ayahA = ayahOf(a);
            const int ayahB = ayahOf(b);
            return ayahA != ayahB ? ayahA < ayahB : a.position < b.position;
        });
    }
    return lines;
}
