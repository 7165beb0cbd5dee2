#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

#include "utils/ordered_variant_map.h"

// Where the reader continues.
struct QuranReadingPosition {
    int chapter = 1;
    int ayah = 1;
    // Mushaf page.
    int page = 1;
    QString surahName;

    // Every member is required; numbers are clamped to their ranges. Throws
    // QuranRecordTypeError for a missing or mistyped member.
    static QuranReadingPosition fromJson(const OrderedVariantMap &json);
    OrderedVariantMap toJson() const;

    friend bool operator==(const QuranReadingPosition &, const QuranReadingPosition &) = default;
};

// What was read on one local day.
struct QuranReadingDay {
    // Verse keys, each once, in the order first read.
    QStringList ayahs;
    int seconds = 0;
    // Set once the day's distinct ayahs reached the goal in force; never cleared.
    bool goalReached = false;

    // Absent members take the empty day's values; a repeated key keeps its
    // first place.
    static QuranReadingDay fromJson(const OrderedVariantMap &json);
    OrderedVariantMap toJson() const;

    friend bool operator==(const QuranReadingDay &, const QuranReadingDay &) = default;
};

// The reading record: the daily goal, the place to continue from and the
// days read, keyed by the local day key. A value: every change builds a new one.
struct QuranReadingProgress {
    static constexpr int kDefaultGoal = 10;
    static constexpr int kMinGoal = 1;
    static constexpr int kMaxGoal = 100;

    int dailyGoal = kDefaultGoal;
    std::optional<QuranReadingPosition> position;
    QMap<QString, QuranReadingDay> days;

    // Out-of-range numbers are clamped, never refused; a member of the wrong
    // kind throws QuranRecordTypeError. Day keys are taken as they are.
    static QuranReadingProgress fromJson(const OrderedVariantMap &json);
    OrderedVariantMap toJson() const;

    // The record of the moment's local day, or the empty day.
    QuranReadingDay day(const QDateTime &moment) const;
    // Consecutive days on which the goal was reached, counted back from the
    // moment's local day; while that day is still open, from the day before.
    int streak(const QDateTime &moment) const;
    // Distinct verses over all days: a verse read on two days counts once.
    int distinctAyahs() const;

    friend bool operator==(const QuranReadingProgress &, const QuranReadingProgress &) = default;
};

Q_DECLARE_METATYPE(QuranReadingProgress)
