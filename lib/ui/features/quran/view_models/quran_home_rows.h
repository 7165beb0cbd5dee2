#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "domain/models/quran/surah.h"

// A surah in the home's list and in the chooser.
struct QuranSurahRow {
    Q_GADGET
    QML_VALUE_TYPE(quranSurahRow)
    Q_PROPERTY(int number MEMBER number CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    // The meaning, " · ", the ayah count and " ayahs".
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QString arabicName MEMBER arabicName CONSTANT)

public:
    int number = 0;
    QString name;
    QString detail;
    QString arabicName;

    static QuranSurahRow of(const Surah &surah);

    friend bool operator==(const QuranSurahRow &, const QuranSurahRow &) = default;
};

// A juz or a page: what it opens and its two lines.
struct QuranListRow {
    Q_GADGET
    QML_VALUE_TYPE(quranListRow)
    Q_PROPERTY(int number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)

public:
    int number = 0;
    QString title;
    QString subtitle;

    friend bool operator==(const QuranListRow &, const QuranListRow &) = default;
};
