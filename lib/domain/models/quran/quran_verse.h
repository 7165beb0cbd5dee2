#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

#include "domain/models/quran/quran_word.h"
#include "utils/ordered_variant_map.h"

// One ayah with its words.
struct QuranVerse {
    qint64 id = 0;
    qint64 verseNumber = 0;
    // Chapter and ayah joined by a colon ("2:255").
    QString verseKey;
    qint64 hizbNumber = 0;
    qint64 juzNumber = 0;
    // The page the ayah starts on.
    qint64 pageNumber = 1;
    // In position order.
    QList<QuranWord> words;
    // The base translation, unless a reader replaced it.
    std::optional<QString> translation;
    // Always empty: the Arabic text is joined from the words.
    QString textUthmani;

    // Throws QuranFormatError when the key's chapter part is not decimal.
    int chapterNumber() const;
    // The ayah's words (no other glyphs) in the Quran face's text, each word's
    // Uthmani text where that one is missing, joined by single spaces.
    QString tanzilHafsText() const;
    OrderedVariantMap toJson() const;

    friend bool operator==(const QuranVerse &, const QuranVerse &) = default;
};

// One page of the mushaf: the ayahs that begin or continue on it, in reading
// order, each with only its words of this page.
struct QuranPage {
    QList<QuranVerse> verses;

    // (chapter, line of its first word) for every chapter that opens on the
    // page, in verse order. Throws QuranFormatError on a bad verse key.
    QList<std::pair<int, qint64>> surahStartLines() const;
    // The page's words by line, ascending; each line in ayah, then position order.
    QMap<qint64, QList<QuranWord>> wordsByLine() const;

    friend bool operator==(const QuranPage &, const QuranPage &) = default;
};
