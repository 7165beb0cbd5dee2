#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "domain/models/quran/quran_reading_progress.h"

// The Quran home's daily card: today's ayahs against the goal, the streak,
// the place to continue from and the button that resumes reading.
struct QuranDailyCardModel {
    Q_GADGET
    QML_VALUE_TYPE(quranDailyCardModel)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(QString goalLine MEMBER goalLine CONSTANT)
    Q_PROPERTY(QString remainingLine MEMBER remainingLine CONSTANT)
    // Ten fractions 0..1, one per tenth of the goal.
    Q_PROPERTY(QList<qreal> segments MEMBER segments CONSTANT)
    Q_PROPERTY(int streak MEMBER streak CONSTANT)
    Q_PROPERTY(QString placeTitle MEMBER placeTitle CONSTANT)
    Q_PROPERTY(QString placeLine MEMBER placeLine CONSTANT)
    Q_PROPERTY(QString buttonLabel MEMBER buttonLabel CONSTANT)

public:
    static constexpr int kSegments = 10;

    int count = 0;
    QString goalLine;
    QString remainingLine;
    QList<qreal> segments;
    int streak = 0;
    QString placeTitle;
    QString placeLine;
    QString buttonLabel;

    // Counts today's ayahs live against the current goal.
    static QuranDailyCardModel build(const QuranReadingProgress &progress, const QDateTime &today);
    // "Your daily goal is complete." below 1, the number in words up to ten,
    // in figures above, each followed by " more, at your own pace.".
    static QString remaining(int left);

    friend bool operator==(const QuranDailyCardModel &, const QuranDailyCardModel &) = default;
};

// One day of the reading week.
struct QuranWeekDay {
    Q_GADGET
    QML_VALUE_TYPE(quranWeekDay)
    Q_PROPERTY(QString letter MEMBER letter CONSTANT)
    Q_PROPERTY(bool goalReached MEMBER goalReached CONSTANT)
    Q_PROPERTY(bool today MEMBER today CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    QString letter;
    bool goalReached = false;
    bool today = false;
    // The day key, then ": goal reached" or ": goal not reached".
    QString label;

    friend bool operator==(const QuranWeekDay &, const QuranWeekDay &) = default;
};

// The last seven local days, oldest first, with the stored goal mark of each.
struct QuranReadingWeekModel {
    Q_GADGET
    QML_VALUE_TYPE(quranReadingWeekModel)
    Q_PROPERTY(QString completedLine MEMBER completedLine CONSTANT)
    Q_PROPERTY(QList<QuranWeekDay> days MEMBER days CONSTANT)

public:
    QString completedLine;
    QList<QuranWeekDay> days;

    static QuranReadingWeekModel build(const QuranReadingProgress &progress, const QDateTime &today);

    friend bool operator==(const QuranReadingWeekModel &, const QuranReadingWeekModel &) = default;
};
