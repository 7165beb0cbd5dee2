#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/repositories/achievement_checker.h"
#include "data/repositories/streak/streak_achievements.h"
#include "domain/models/achievement.h"
#include "domain/models/prayer_streak.h"
#include "utils/async_lock.h"
#include "utils/clock.h"

class ActivityTrackerRepository;
class BuddyRepository;
class CycleTrackingRepository;
class NotificationService;
class PrayerWindowRepository;
class ServiceLocator;
class UserProfileService;

// The user's prayer marks, the streak computed from the daily history, and
// the achievements. Keeps no state of its own: everything lives in the boxes
// "prayer_data", "prayer_history" and "achievements" and in two class-wide
// locks, so any number of these objects behave alike.
//
// - Reads of the streak record run one after another under one lock, so two
//   readers at midnight never both roll the record over from the same state.
// - The four marking operations and the chain recalculation run one after
//   another under a second lock: a recalculation walks up to 400 days and must
//   not store a chain over a mark made meanwhile.
//
// Refused marks fail with a Refusal carrying the user's sentence.
class StreakRepository : public AchievementChecker {
public:
    // The locator gives the neighbouring repositories and services, looked up
    // when they are used.
    explicit StreakRepository(ServiceLocator *locator = nullptr, const Clock &clock = SystemClock::instance());
    ~StreakRepository() override = default;

    // The record, rolled over to today.
    QCoro::Task<PrayerStreak> getPrayerStreak();
    // Repairs the history's late Isha marks, then rebuilds the counts and the
    // chain from the history and re-runs the achievement check.
    QCoro::Task<> recalculateStreakChain();
    // Moves an Isha recorded on the day after its own, over the days before
    // today; true when any moved.
    QCoro::Task<bool> repairIshaAfterMidnightHistory();
    QCoro::Task<bool> isStreakFrozenToday();
    // Today's marks from the record, any other day's from the history.
    QCoro::Task<QMap<QString, bool>> getPrayerCompletionForDate(QDateTime date);

    QCoro::Task<> markPrayerCompleted(QString prayer);
    QCoro::Task<> unmarkPrayerCompleted(QString prayer);
    // A prayer of one of the last seven days.
    QCoro::Task<> markPastPrayerCompleted(QString prayer, QDateTime day);
    QCoro::Task<> unmarkPastPrayerCompleted(QString prayer, QDateTime day);

    // Runs after every marking operation above that went through, in any
    // repository object: the phone edition hands the new marks to its
    // home-screen widgets there. The hook must not throw and must not wait
    // for the marking lock. An empty hook (the default) does nothing.
    static void setMarksChangedHook(std::function<void()> hook);

    // The stored achievements, brought in line with the catalogue.
    QCoro::Task<QList<Achievement>> getAchievements();
    QCoro::Task<> saveAchievements(QList<Achievement> achievements);
    // The achievement check with this record; never fails.
    QCoro::Task<> checkAchievementsPublic(PrayerStreak record);
    // The check with the current record, for the activity counters.
    QCoro::Task<> recheckAchievements() override;
    // The 54 goals, fresh, in catalogue order.
    static QList<Achievement> _getDefaultAchievements();

private:
    // The marking lock, held, and the day a marking operation changes.
    struct MarkingLock {
        AsyncLock::Guard guard;
        QDateTime day;
    };

    QCoro::Task<PrayerStreak> _getPrayerStreakLocked();
    QCoro::Task<PrayerStreak> _updateStreakForNewDay(PrayerStreak record);
    QCoro::Task<> _recalculateStreakChainLocked();
    QCoro::Task<bool> _isDateFrozen(QDateTime date);
    QCoro::Task<int> _countFrozenDaysBetween(QDateTime start, QDateTime end);
    void _savePrayerStreak(const PrayerStreak &record);

    // Takes the marking lock for a change of the marks of `day` (now when
    // none is given) and refuses it while that day is frozen.
    QCoro::Task<MarkingLock> _lockMarking(std::optional<QDateTime> day, bool marking);
    // What a mark or its taking back counts (Fajr, full days), and the
    // chain of full days worked out anew.
    QCoro::Task<> _countMark(QString prayer, QMap<QString, bool> before, QMap<QString, bool> after);
    QCoro::Task<> _countUnmark(QString prayer, QMap<QString, bool> before);
    QCoro::Task<> _markTodayLocked(QString prayer, QDateTime now);
    QCoro::Task<> _markAfterMidnightLocked(QString prayer, QDateTime effectiveDate);
    QCoro::Task<> _syncBuddyStatus(QString prayer, QDateTime date, std::optional<QDateTime> completedAt);
    QCoro::Task<> _cancelFollowUps(QString prayer);

    QDate today() const;
    static void marksChanged();

    std::shared_ptr<PrayerWindowRepository> windows() const;
    std::shared_ptr<CycleTrackingRepository> cycles() const;
    std::shared_ptr<UserProfileService> profile() const;
    std::shared_ptr<ActivityTrackerRepository> activity() const;
    std::shared_ptr<BuddyRepository> buddy() const;
    std::shared_ptr<NotificationService> notificationService() const;

    ServiceLocator *m_locator;
    const Clock &m_clock;
    StreakAchievements m_achievements;

    static AsyncLock s_readLock;
    static AsyncLock s_markLock;
    static std::function<void()> s_marksChangedHook;
};
