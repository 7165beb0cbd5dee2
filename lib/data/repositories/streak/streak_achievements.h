#pragma once

#include <QList>

#include <QCoroTask>

#include "domain/models/achievement.h"
#include "domain/models/prayer_streak.h"
#include "utils/clock.h"

class ServiceLocator;

// The achievements kept beside the streak: the stored set kept in line with
// the catalogue, the check after every mark and counted activity, and the
// reversal after an unmark. Keeps no state of its own: the set lives in the
// box "achievements", and the counters, the Quran reading and the unlock
// notifications are looked up in the locator when they are used.
class StreakAchievements {
public:
    StreakAchievements(ServiceLocator &locator, const Clock &clock);

    // The stored achievements, brought in line with the catalogue.
    QCoro::Task<QList<Achievement>> load() const;
    static QCoro::Task<> save(QList<Achievement> achievements);
    // Unlocks and advances what this record and the counters have earned;
    // never fails (a failure is logged, the marks stand).
    QCoro::Task<> check(PrayerStreak record) const;
    // Takes back today's own unlocks of the first prayer and the full day
    // that the record no longer earns.
    QCoro::Task<> checkReversals(PrayerStreak record) const;

private:
    QCoro::Task<> checkOrThrow(PrayerStreak record) const;

    ServiceLocator &m_locator;
    const Clock &m_clock;
};
