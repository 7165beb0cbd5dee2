#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "utils/clock.h"
#include "utils/ordered_variant_map.h"

// The streak state together with the marks of the day in progress. A value:
// every change builds a new record.
struct PrayerStreak {
    int currentStreak = 0;
    // The highest currentStreak has reached; no rule ever lowers it.
    int longestStreak = 0;
    // The last new-day rollover or same-day mark; its calendar day is the day
    // todayPrayers describes.
    QDateTime lastPrayerDate;
    QMap<QString, bool> todayPrayers;
    // The days of the current chain, newest first, each at local midnight.
    QList<QDateTime> streakHistory;

    int completedToday() const;

    // No streak, nothing marked, dated a day back so that the first rollover
    // takes it for yesterday's record.
    static PrayerStreak empty(const Clock &clock = SystemClock::instance());

    OrderedVariantMap toJson() const;
    // Tolerant of older forms: flags given as 1, missing prayer names, absent
    // numbers. Throws std::invalid_argument for a date text that does not
    // parse or a history that is not a list.
    static PrayerStreak fromJson(const QVariantMap &json, const Clock &clock = SystemClock::instance());

    friend bool operator==(const PrayerStreak &, const PrayerStreak &) = default;
};
Q_DECLARE_METATYPE(PrayerStreak)
