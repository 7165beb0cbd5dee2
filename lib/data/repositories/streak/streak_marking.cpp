// The four marking operations of StreakRepository.

#include "data/repositories/streak_repository.h"

#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/widgets/widget_update_service.h"
#include "domain/models/daily_prayers.h"
#include "utils/refusal.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

const QString kFajr = QStringLiteral("Fajr");
const QString kFrozenMark = QStringLiteral("Prayers cannot be marked during menstrual cycle period");
const QString kFrozenUnmark = QStringLiteral("Prayers cannot be unmarked during menstrual cycle period");
constexpr qint64 kMarkingDayMillis = 24LL * 3600 * 1000;

bool sameDay(const QDateTime &a, const QDateTime &b) { return a.toLocalTime().date() == b.toLocalTime().date(); }

// Writes a mark into the day's history and answers the day's marks as they
// stood before it.
QCoro::Task<QMap<QString, bool>> saveDayMark(QString prayer, bool completed, QDateTime day)
{
    QCoro::Task<QMap<QString, bool>> readBefore = WidgetUpdateService::readPrayerCompletionForDate(day);
    const QMap<QString, bool> before = co_await std::move(readBefore);
    QCoro::Task<> save = WidgetUpdateService::savePrayerCompletion(prayer, completed, day);
    co_await std::move(save);
    co_return before;
}

} // namespace

QCoro::Task<> StreakRepository::_syncBuddyStatus(QString prayer, QDateTime date, std::optional<QDateTime> completedAt)
{
    try {
        const auto windowsToday = windows()->getAllPrayerWindows();
        const auto window = windowsToday.constFind(prayer);
        if (window == windowsToday.cend())
            co_return;
        auto repository = buddy();
        QCoro::Task<> sync = repository->syncPrayerStatus(prayer, date, window->end, completedAt);
        co_await std::move(sync);
    } catch (...) {
        // The buddy upload never holds up a mark.
    }
}

QCoro::Task<> StreakRepository::_cancelFollowUps(QString prayer)
{
    try {
        auto service = notificationService();
        QCoro::Task<> cancel = service->cancelFollowUps(prayer);
        co_await std::move(cancel);
    } catch (...) {
        // A reminder left behind is no reason to fail the mark.
    }
}

QCoro::Task<StreakRepository::MarkingLock> StreakRepository::_lockMarking(std::optional<QDateTime> day, bool marking)
{
    AsyncLock::Guard guard = co_await s_markLock.lock();
    // Now is read once the lock is held, after any mark that was waiting before.
    const QDateTime when = day ? *day : m_clock.now();
    QCoro::Task<bool> frozenCheck = _isDateFrozen(when);
    if (co_await std::move(frozenCheck))
        throw Refusal(marking ? kFrozenMark : kFrozenUnmark);
    co_return MarkingLock{std::move(guard), when};
}

QCoro::Task<> StreakRepository::markPrayerCompleted(QString prayer)
{
    QCoro::Task<MarkingLock> locking = _lockMarking(std::nullopt, true);
    const MarkingLock lock = co_await std::move(locking);
    const QDateTime now = lock.day;

    auto windowRepository = windows();
    const PrayerWindowValidation verdict = windowRepository->canMarkPrayer(prayer, now);
    if (!verdict.canMark && verdict.enforced)
        throw Refusal(verdict.reason);

    const QDateTime effective = windowRepository->getEffectivePrayerDate(prayer, now);
    if (sameDay(effective, now)) {
        QCoro::Task<> mark = _markTodayLocked(prayer, now);
        co_await std::move(mark);
    } else {
        QCoro::Task<> mark = _markAfterMidnightLocked(prayer, effective);
        co_await std::move(mark);
    }
    QCoro::Task<> cancel = _cancelFollowUps(prayer);
    co_await std::move(cancel);
    marksChanged();
}

QCoro::Task<> StreakRepository::_markTodayLocked(QString prayer, QDateTime now)
{
    const PrayerStreak record = co_await getPrayerStreak();
    QMap<QString, bool> before = record.todayPrayers;
    QMap<QString, bool> marks = record.todayPrayers;
    marks.insert(prayer, true);
    int current = record.currentStreak;
    int longest = record.longestStreak;
    QList<QDateTime> history = record.streakHistory;

    const QDate day = now.toLocalTime().date();
    if (record.lastPrayerDate.toLocalTime().date() != day) {
        // Only a record never stored (the empty one) is dated another day.
        const QDate yesterday = day.addDays(-1);
        QCoro::Task<QMap<QString, bool>> read = WidgetUpdateService::readPrayerCompletionForDate(yesterday.startOfDay());
        const QMap<QString, bool> yesterdayFlags = co_await std::move(read);
        bool continues = daily_prayers::isFullDay(yesterdayFlags) || daily_prayers::isFullDay(record.todayPrayers);
        if (!continues) {
            QCoro::Task<bool> frozenCheck = _isDateFrozen(yesterday.startOfDay());
            continues = co_await std::move(frozenCheck);
        }
        if (!continues) {
            QCoro::Task<int> frozenCount = _countFrozenDaysBetween(record.lastPrayerDate, now);
            const int frozenDays = co_await std::move(frozenCount);
            const qint64 wholeDays = record.lastPrayerDate.msecsTo(now) / kMarkingDayMillis;
            continues = frozenDays >= 1 && frozenDays >= wholeDays - 1;
        }
        if (continues) {
            history.append(yesterday.startOfDay());
            current += 1;
        } else {
            history = {now};
            current = 1;
        }
        before = daily_prayers::unmarked();
        marks = daily_prayers::unmarked();
        marks.insert(prayer, true);
        longest = std::max(longest, current);
    } else if (current == 0) {
        history = {now};
        current = 1;
        longest = std::max(longest, 1);
    }

    // The history is written first: the streak is rebuilt from it, so a mark
    // it cannot hold fails before the record, the counters or the
    // achievements have taken it.
    QCoro::Task<> save = WidgetUpdateService::savePrayerCompletion(prayer, true, now);
    co_await std::move(save);

    const PrayerStreak saved{current, longest, now, marks, history};
    _savePrayerStreak(saved);

    QCoro::Task<> buddySync = _syncBuddyStatus(prayer, now, now);
    co_await std::move(buddySync);
    QCoro::Task<> check = m_achievements.check(saved);
    co_await std::move(check);

    QCoro::Task<> counting = _countMark(prayer, before, marks);
    co_await std::move(counting);
}

QCoro::Task<> StreakRepository::_markAfterMidnightLocked(QString prayer, QDateTime effectiveDate)
{
    QCoro::Task<bool> frozenCheck = _isDateFrozen(effectiveDate);
    if (co_await std::move(frozenCheck))
        throw Refusal(kFrozenMark);

    // The late Isha is the previous day's alone: the new day's record keeps
    // its own marks, or the new day would pass for prayed in full while its
    // history says otherwise.
    QCoro::Task<QMap<QString, bool>> saving = saveDayMark(prayer, true, effectiveDate);
    const QMap<QString, bool> before = co_await std::move(saving);
    co_await _recalculateStreakChainLocked();

    QMap<QString, bool> after = before;
    after.insert(prayer, true);
    if (daily_prayers::isFullDay(after) && !daily_prayers::isFullDay(before)) {
        auto counters = activity();
        co_await counters->incrementPerfectDays();
    }
}

QCoro::Task<> StreakRepository::unmarkPrayerCompleted(QString prayer)
{
    QCoro::Task<MarkingLock> locking = _lockMarking(std::nullopt, false);
    const MarkingLock lock = co_await std::move(locking);
    const QDateTime now = lock.day;

    const QDateTime effective = windows()->getEffectivePrayerDate(prayer, now);
    auto counters = activity();
    if (sameDay(effective, now)) {
        const PrayerStreak record = co_await getPrayerStreak();
        QMap<QString, bool> before = record.todayPrayers;
        QMap<QString, bool> marks = record.todayPrayers;
        marks.insert(prayer, false);
        int current = record.currentStreak;
        QList<QDateTime> history = record.streakHistory;
        if (!sameDay(record.lastPrayerDate, now)) {
            before = daily_prayers::unmarked();
            marks = daily_prayers::unmarked();
        } else if (current == 1 && !daily_prayers::anyMarked(marks)) {
            if (!history.isEmpty() && sameDay(history.last(), now))
                history.removeLast();
            current = 0;
        }
        // The history first, as for a mark: a failed write changes nothing.
        QCoro::Task<> save = WidgetUpdateService::savePrayerCompletion(prayer, false, now);
        co_await std::move(save);

        const PrayerStreak saved{current, record.longestStreak, now, marks, history};
        _savePrayerStreak(saved);

        QCoro::Task<> buddySync = _syncBuddyStatus(prayer, now, std::nullopt);
        co_await std::move(buddySync);
        QCoro::Task<> check = m_achievements.check(saved);
        co_await std::move(check);
        QCoro::Task<> reversals = m_achievements.checkReversals(saved);
        co_await std::move(reversals);

        // Taking a mark back takes back what the mark counted, as for a past day.
        QCoro::Task<> counting = _countUnmark(prayer, before);
        co_await std::move(counting);
        marksChanged();
        co_return;
    }

    // The previous day's late Isha: the new day's record and its
    // achievements are not the unmark's to change.
    QCoro::Task<QMap<QString, bool>> saving = saveDayMark(prayer, false, effective);
    const QMap<QString, bool> before = co_await std::move(saving);
    co_await _recalculateStreakChainLocked();
    if (daily_prayers::isFullDay(before))
        co_await counters->decrementPerfectDays();
    marksChanged();
}

QCoro::Task<> StreakRepository::markPastPrayerCompleted(QString prayer, QDateTime day)
{
    QCoro::Task<MarkingLock> locking = _lockMarking(day, true);
    const MarkingLock lock = co_await std::move(locking);
    const PrayerWindowValidation verdict = windows()->canMarkPastPrayer(day.toLocalTime().date());
    if (!verdict.canMark)
        throw Refusal(verdict.reason);

    QCoro::Task<QMap<QString, bool>> saving = saveDayMark(prayer, true, day);
    const QMap<QString, bool> before = co_await std::move(saving);

    QMap<QString, bool> after = before;
    after.insert(prayer, true);
    QCoro::Task<> counting = _countMark(prayer, before, after);
    co_await std::move(counting);
    marksChanged();
}

QCoro::Task<> StreakRepository::unmarkPastPrayerCompleted(QString prayer, QDateTime day)
{
    QCoro::Task<MarkingLock> locking = _lockMarking(day, false);
    const MarkingLock lock = co_await std::move(locking);

    QCoro::Task<QMap<QString, bool>> saving = saveDayMark(prayer, false, day);
    const QMap<QString, bool> before = co_await std::move(saving);

    QCoro::Task<> counting = _countUnmark(prayer, before);
    co_await std::move(counting);
    marksChanged();
}

// Counted on the change only: marking a marked prayer again, or a full day
// again, adds nothing; then the chain of full days is worked out anew.
QCoro::Task<> StreakRepository::_countMark(QString prayer, QMap<QString, bool> before, QMap<QString, bool> after)
{
    auto counters = activity();
    if (prayer == kFajr && !before.value(kFajr, false))
        co_await counters->incrementFajrCount();
    if (daily_prayers::isFullDay(after) && !daily_prayers::isFullDay(before))
        co_await counters->incrementPerfectDays();
    co_await _recalculateStreakChainLocked();
}

// Taking a mark back takes back what the mark counted.
QCoro::Task<> StreakRepository::_countUnmark(QString prayer, QMap<QString, bool> before)
{
    auto counters = activity();
    if (prayer == kFajr && before.value(kFajr, false))
        co_await counters->decrementFajrCount();
    if (daily_prayers::isFullDay(before))
        co_await counters->decrementPerfectDays();
    co_await _recalculateStreakChainLocked();
}
