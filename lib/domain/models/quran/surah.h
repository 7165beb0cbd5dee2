#pragma once

#include <QList>
#include <QString>

#include <utility>

// One chapter of the Quran.
struct Surah {
    int number = 0;
    // Transliterated, for lists and headers.
    QString name;
    QString arabicName;
    int ayahCount = 0;
    // The pages the chapter occupies, first page first.
    QList<int> pages;

    int startPage() const { return pages.isEmpty() ? 1 : pages.first(); }
    QString nameMeaning() const { return meaningOf(number); }
    // The English meaning of a chapter's name; empty outside 1..114.
    static QString meaningOf(int number);

    friend bool operator==(const Surah &, const Surah &) = default;
};

// One of the thirty parts.
struct Juz {
    int number = 0;
    // (chapter in decimal, "first-last" ayah range), in stored order.
    QList<std::pair<QString, QString>> verseMapping;

    // The smallest chapter of the mapping (1 when empty). Throws
    // QuranFormatError on a key that is not decimal.
    int firstChapter() const;
    // "<first chapter> <first ayah> → <last chapter> <last ayah>" in stored
    // order; empty when it cannot be made.
    QString getDescription(const QList<Surah> &chapters) const;

    friend bool operator==(const Juz &, const Juz &) = default;
};
