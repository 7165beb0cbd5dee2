/*
 * Keeps the streak record current as days pass and can rebuild it from the daily prayer history. A
 * read takes the read lock, finds the stored record, converts an older JSON value or falls back to
 * an empty record, and passes a found one through the day rollover, which decides whether
 * yesterday keeps the streak going. The recalculation takes the marking lock first and the read
 * lock inside it, so new code should keep that order. It repairs misplaced Isha marks, walks back
 * day by day to form the chain, then saves the counts and checks the achievements. Days inside a
 * tracked rest period are frozen and do not break the streak.
 */
#include "data/repositories/streak_repository.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/streak/achievement_catalogue.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/user_profile_service.h"
#include "data/services/widgets/widget_update_service.h"
#include "domain/models/daily_prayers.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

// The box and key under which the record is kept; the read, the rollover and the recalculation
// must agree on them, or one would miss what another saved.
const QString kStreakBox = QStringLiteral("prayer_data");
const QString kStreakKey = QStringLiteral("current_streak");
// Preferences key of the older JSON form, consulted only while the box has no record.
const QString kLegacyStreak = QStringLiteral("prayer_streak_data");
// Today plus this many days back at most.
constexpr int kWalkDays = 400;
// The repair looks at the fourteen days before today.
constexpr int kRepairDays = 14;
constexpr qint64 kDayMillis = 24LL * 3600 * 1000;

} // namespace

// Both locks are static, so they hold across all repository objects, which share the same boxes.
AsyncLock StreakRepository::s_readLock;
AsyncLock StreakRepository::s_markLock;
std::function<void()> StreakRepository::s_marksChangedHook;

void StreakRepository::setMarksChangedHook(std::function<void()> hook) { s_marksChangedHook = std::move(hook); }

void StreakRepository::marksChanged()
{
    // Calling an empty std::function throws std::bad_function_call, so an unset hook has to be
    // tested for.
    if (s_marksChangedHook)
        s_marksChangedHook();
}

// A null locator falls back to the global one. The achievements are built from *m_locator, which
// works because m_locator is declared before m_achievements and so is initialised first. The clock
// is kept as a reference and must outlive this object.
StreakRepository::StreakRepository(ServiceLocator *locator, const Clock &clock)
    : m_locator(locator ? locator : &sl), m_clock(clock), m_achievements(*m_locator, clock)
{
}

std::shared_ptr<PrayerWindowRepository> StreakRepository::windows() const { return m_locator->get<PrayerWindowRepository>(); }
std::shared_ptr<CycleTrackingRepository> StreakRepository::cycles() const { return m_locator->get<CycleTrackingRepository>(); }
std::shared_ptr<UserProfileService> StreakRepository::profile() const { return m_locator->get<UserProfileService>(); }
std::shared_ptr<ActivityTrackerRepository> StreakRepository::activity() const { return m_locator->get<ActivityTrackerRepository>(); }
std::shared_ptr<BuddyRepository> StreakRepository::buddy() const { return m_locator->get<BuddyRepository>(); }
std::shared_ptr<NotificationService> StreakRepository::notificationService() const
{
    return m_locator->get<NotificationService>();
}

QList<Achievement> StreakRepository::_getDefaultAchievements() { return achievement_catalogue::defaults(); }

QCoro::Task<QList<Achievement>> StreakRepository::getAchievements() { return m_achievements.load(); }

QCoro::Task<> StreakRepository::saveAchievements(QList<Achievement> achievements)
{
    return StreakAchievements::save(std::move(achievements));
}

QCoro::Task<> StreakRepository::checkAchievementsPublic(PrayerStreak record) { return m_achievements.check(std::move(record)); }

QCoro::Task<> StreakRepository::recheckAchievements()
{
    // This read may itself roll the record over and save it, so the check sees today's record and
    // not the one last stored.
    const PrayerStreak record = co_await getPrayerStreak();
    QCoro::Task<> check = m_achievements.check(record);
    co_await std::move(check);
}

// The day changes at local midnight, whatever time zone the clock's value is expressed in.
QDate StreakRepository::today() const { return m_clock.now().toLocalTime().date(); }

void StreakRepository::_savePrayerStreak(const PrayerStreak &record)
{
    // Stored as a PrayerStreak inside a QVariant; the readers compare the metatype before they
    // unpack it.
    sharedBox(kStreakBox).put(kStreakKey, QVariant::fromValue(record));
}

QCoro::Task<PrayerStreak> StreakRepository::getPrayerStreak()
{
    // The guard lives until the coroutine ends, so finding the record, rolling it over and saving
    // it form one step for other readers.
    AsyncLock::Guard guard = co_await s_readLock.lock();
    const PrayerStreak record = co_await _getPrayerStreakLocked();
    co_return record;
}

// Expects the read lock to be held. Tries the box, then the legacy text, then an empty record; the
// first two results still go through the rollover.
QCoro::Task<PrayerStreak> StreakRepository::_getPrayerStreakLocked()
{
    // The rollover below reads yesterday from the history, so the migration has to be finished
    // first.
    co_await WidgetUpdateService::ensureHistoryMigrated();
    Box &box = sharedBox(kStreakBox);
    if (box.containsKey(kStreakKey)) {
        const QVariant stored = box.get(kStreakKey);
        // A value of another type is an error and not a missing record; going on would let the
        // legacy or empty record take its place.
        if (stored.metaType() != QMetaType::fromType<PrayerStreak>())
            throw BoxStoreError("the stored streak is not a streak record");
        QCoro::Task<PrayerStreak> rollover = _updateStreakForNewDay(stored.value<PrayerStreak>());
        const PrayerStreak record = co_await std::move(rollover);
        co_return record;
    }

    const std::optional<QString> legacy = sharedPreferences().getString(kLegacyStreak);
    if (!legacy) {
        // The empty record is returned without being saved, so the box stays without a record and
        // the next read comes through here again.
        const PrayerStreak empty = PrayerStreak::empty(m_clock);
        co_return empty;
    }
    std::optional<PrayerStreak> migrated;
    try {
        const QJsonDocument document = QJsonDocument::fromJson(legacy->toUtf8());
        if (!document.isObject())
            throw std::invalid_argument("the stored streak is not a JSON object");
        QVariantMap json = document.object().toVariantMap();
        // Older values may lack today's marks or hold null there; each prayer is then entered as
        // unmarked before the conversion.
        const QVariant prayers = json.value(QStringLiteral("todayPrayers"));
        if (!prayers.isValid() || prayers.isNull()) {
            QVariantMap unmarked;
            for (const QString &name : daily_prayers::names())
                unmarked.insert(name, false);
            json.insert(QStringLiteral("todayPrayers"), unmarked);
        }
        migrated = PrayerStreak::fromJson(json, m_clock);
    } catch (...) {
        // A value that does not convert is left in place and tried again on
        // the next read.
        const PrayerStreak empty = PrayerStreak::empty(m_clock);
        co_return empty;
    }
    // A store that cannot keep the converted record is the caller's to hear
    // of: answering as if nothing had been kept would hide a broken store.
    _savePrayerStreak(*migrated);
    QCoro::Task<PrayerStreak> rollover = _updateStreakForNewDay(*migrated);
    const PrayerStreak record = co_await std::move(rollover);
    co_return record;
}

// Turns a record last used on another day into today's: decides whether the streak goes on, clears
// the marks and saves. The reads that can fail come before the save, so a failure leaves the
// stored record as it was.
QCoro::Task<PrayerStreak> StreakRepository::_updateStreakForNewDay(PrayerStreak record)
{
    const QDateTime now = m_clock.now();
    const QDate day = now.toLocalTime().date();
    const QDate lastDay = record.lastPrayerDate.toLocalTime().date();
    // The first read of a day moves lastPrayerDate to now, so later reads that day return here and
    // the streak grows by one at most once a day.
    if (lastDay == day)
        co_return record;

    // An unreadable yesterday fails the read before anything is stored: it
    // is not an unmarked day, and resetting the streak over it would lose it.
    const QDate yesterday = day.addDays(-1);
    QCoro::Task<QMap<QString, bool>> read = WidgetUpdateService::readPrayerCompletionForDate(yesterday.startOfDay());
    const QMap<QString, bool> yesterdayFlags = co_await std::move(read);
    // The record's marks describe yesterday only when it was last used
    // yesterday; after days away they belong to an older day, and only the
    // history can say whether yesterday was kept.
    const bool recordIsYesterday = lastDay == yesterday;

    // Either source is enough: the history's flags for yesterday, or the record's own marks if
    // they are yesterday's.
    bool complete = daily_prayers::isFullDay(yesterdayFlags)
        || (recordIsYesterday && daily_prayers::isFullDay(record.todayPrayers));
    if (!complete) {
        auto windowRepository = windows();
        // In flexible mode a day lacking only Isha still counts while the window repository
        // reports Isha as after midnight for the present moment, since that prayer may still be
        // open.
        if (windowRepository->isFlexibleMode()
            && (daily_prayers::onlyIshaMissing(yesterdayFlags)
                || (recordIsYesterday && daily_prayers::onlyIshaMissing(record.todayPrayers)))
            && windowRepository->isIshaAfterMidnight(now)) {
            complete = true;
        }
    }

    // Assumes the streak goes on, so 6 becomes 7; a frozen yesterday also adds one. The checks
    // below can only set it to 0.
    int count = record.currentStreak + 1;
    if (!complete) {
        QCoro::Task<bool> frozenCheck = _isDateFrozen(yesterday.startOfDay());
        const bool frozen = co_await std::move(frozenCheck);
        if (!frozen) {
            // Yesterday was neither complete nor frozen, so the streak survives only if frozen
            // days cover enough of the time away.
            QCoro::Task<int> frozenCount = _countFrozenDaysBetween(record.lastPrayerDate, now);
            const int frozenDays = co_await std::move(frozenCount);
            const qint64 wholeDays = record.lastPrayerDate.msecsTo(now) / kDayMillis;
            // Last used Monday 20:00, now Friday 09:00: 3 whole days have passed, so 2 frozen days
            // among Tuesday to Thursday keep the streak and 1 does not. The first test is needed
            // for short gaps: with 1 whole day and no frozen day, 0 < 0 is false and the second
            // test alone would keep the streak.
            if (frozenDays < 1 || frozenDays < wholeDays - 1)
                count = 0;
        }
    }

    // lastPrayerDate becomes the moment of this rollover, even if nothing was prayed. The longest
    // streak can rise here but not fall, and the chain is carried over until a recalculation
    // replaces it.
    const PrayerStreak rolled{count, std::max(record.longestStreak, count), now, daily_prayers::unmarked(),
                              record.streakHistory};
    _savePrayerStreak(rolled);
    co_return rolled;
}

// A day can be frozen only for a female profile with cycle tracking switched on; otherwise the
// rest periods are not consulted.
QCoro::Task<bool> StreakRepository::_isDateFrozen(QDateTime date)
{
    auto user = profile();
    if (!user->isFemale() || !user->isCycleTrackingEnabled())
        co_return false;
    auto restPeriods = cycles();
    QCoro::Task<bool> check = restPeriods->isDateInCycle(date);
    const bool inside = co_await std::move(check);
    co_return inside;
}

// Counts frozen days after the start's day and before the end. From Monday 20:00 to Friday 09:00
// it tests Tuesday, Wednesday and Thursday at 20:00, because Friday 20:00 is already past the end.
QCoro::Task<int> StreakRepository::_countFrozenDaysBetween(QDateTime start, QDateTime end)
{
    auto user = profile();
    if (!user->isFemale() || !user->isCycleTrackingEnabled())
        co_return 0;
    auto restPeriods = cycles();
    const QDateTime localStart = start.toLocalTime();
    int count = 0;
    // Calendar days at the start's time of day, so a 23- or 25-hour day is
    // still one day.
    for (int offset = 1;; ++offset) {
        const QDateTime moment(localStart.date().addDays(offset), localStart.time());
        if (!(moment < end))
            break;
        QCoro::Task<bool> check = restPeriods->isDateInCycle(moment);
        if (co_await std::move(check))
            ++count;
    }
    co_return count;
}

QCoro::Task<bool> StreakRepository::isStreakFrozenToday()
{
    QCoro::Task<bool> check = _isDateFrozen(m_clock.now());
    const bool frozen = co_await std::move(check);
    co_return frozen;
}

QCoro::Task<QMap<QString, bool>> StreakRepository::getPrayerCompletionForDate(QDateTime date)
{
    // Going through getPrayerStreak makes sure the record has been rolled over, so marks left from
    // an earlier day are not returned as today's.
    if (date.toLocalTime().date() == today()) {
        const PrayerStreak record = co_await getPrayerStreak();
        const QMap<QString, bool> marks = record.todayPrayers;
        co_return marks;
    }
    QCoro::Task<QMap<QString, bool>> read = WidgetUpdateService::getPrayerCompletionForDate(date);
    const QMap<QString, bool> flags = co_await std::move(read);
    co_return flags;
}

// Example: the 10th holds only Isha, the 9th has Fajr and Maghrib but no Isha. The Isha is taken
// to be the 9th's, prayed after midnight, and moves there. It takes no lock itself; the
// recalculation calls it with the marking lock held.
QCoro::Task<bool> StreakRepository::repairIshaAfterMidnightHistory()
{
    const QString isha = QStringLiteral("Isha");
    const QDate first = today();
    const auto anyOfFourMarked = [](const QMap<QString, bool> &flags) {
        for (const QString &name : daily_prayers::names()) {
            if (name != QLatin1String("Isha") && flags.value(name, false))
                return true;
        }
        return false;
    };
    // Today is left alone: its Isha may be today's own, prayed in the
    // evening; only a day that is over can be seen to hold a stray one.
    bool repaired = false;
    // Stops at 13 because each round also reads the day before: round 13 reaches the fourteenth
    // day back.
    for (int i = 1; i < kRepairDays; ++i) {
        const QDateTime day = first.addDays(-i).startOfDay();
        const QDateTime previous = first.addDays(-i - 1).startOfDay();
        QCoro::Task<QMap<QString, bool>> readDay = WidgetUpdateService::readPrayerCompletionForDate(day);
        const QMap<QString, bool> dayFlags = co_await std::move(readDay);
        QCoro::Task<QMap<QString, bool>> readPrevious = WidgetUpdateService::readPrayerCompletionForDate(previous);
        const QMap<QString, bool> previousFlags = co_await std::move(readPrevious);
        // All four conditions are needed: a later day with another mark may own its Isha, and an
        // earlier day that has its Isha, or no marks at all, gives no reason to move one.
        if (dayFlags.value(isha, false) && !anyOfFourMarked(dayFlags) && !previousFlags.value(isha, false)
            && anyOfFourMarked(previousFlags)) {
            // The earlier day is set before the later one is cleared, so if the second write fails
            // the mark exists twice and is not lost.
            QCoro::Task<> setEarlier = WidgetUpdateService::savePrayerCompletion(isha, true, previous);
            co_await std::move(setEarlier);
            QCoro::Task<> clearLater = WidgetUpdateService::savePrayerCompletion(isha, false, day);
            co_await std::move(clearLater);
            repaired = true;
        }
    }
    co_return repaired;
}

QCoro::Task<> StreakRepository::recalculateStreakChain()
{
    AsyncLock::Guard guard = co_await s_markLock.lock();
    co_await _recalculateStreakChainLocked();
}

// Expects the marking lock to be held. Today joins the chain with a single mark or when frozen,
// while past days must be full or frozen.
QCoro::Task<> StreakRepository::_recalculateStreakChainLocked()
{
    // Must come before the walk: a moved Isha can turn an incomplete day into a full one.
    co_await repairIshaAfterMidnightHistory();
    const PrayerStreak record = co_await getPrayerStreak();

    const QDateTime now = m_clock.now();
    const QDate first = now.toLocalTime().date();
    // A history that cannot be read fails the recalculation before anything
    // is stored: an unreadable day is not an unmarked one.
    QCoro::Task<QMap<QString, bool>> readToday = WidgetUpdateService::readPrayerCompletionForDate(first.startOfDay());
    const QMap<QString, bool> todayFlags = co_await std::move(readToday);

    // A mark in either the record or the history is enough, so the streak includes today from its
    // first prayer on.
    bool todayCounts = daily_prayers::anyMarked(record.todayPrayers) || daily_prayers::anyMarked(todayFlags);
    if (!todayCounts) {
        QCoro::Task<bool> frozenCheck = _isDateFrozen(first.startOfDay());
        todayCounts = co_await std::move(frozenCheck);
    }
    QList<QDateTime> chain;
    // If today does not count yet, the chain simply begins with yesterday; an unfinished today
    // does not break it.
    if (todayCounts)
        chain.append(first.startOfDay());

    auto windowRepository = windows();
    const bool flexible = windowRepository->isFlexibleMode();
    const bool ishaAfterMidnight = windowRepository->isIshaAfterMidnight(now);
    // Goes from newest to oldest and ends at the first day that does not count. With one mark
    // today, a full yesterday, a frozen day before it and then an empty day, the chain has 3
    // entries and the streak is 3.
    for (int i = 1; i <= kWalkDays; ++i) {
        const QDateTime day = first.addDays(-i).startOfDay();
        QCoro::Task<bool> frozenCheck = _isDateFrozen(day);
        bool counts = co_await std::move(frozenCheck);
        if (!counts) {
            QCoro::Task<QMap<QString, bool>> read = WidgetUpdateService::readPrayerCompletionForDate(day);
            const QMap<QString, bool> flags = co_await std::move(read);
            // The allowance for a missing Isha is limited to yesterday (i == 1), since an Isha
            // after midnight can still be open for that day alone.
            counts = daily_prayers::isFullDay(flags)
                || (i == 1 && flexible && daily_prayers::onlyIshaMissing(flags) && ishaAfterMidnight);
        }
        if (!counts)
            break;
        chain.append(day);
    }
    const int count = int(chain.size());

    // Only the counts and the chain are this walk's: the rest of the record is
    // taken as stored now, with no wait before the write, so a rollover made
    // during the walk is kept.
    Box &box = sharedBox(kStreakBox);
    const QVariant stored = box.get(kStreakKey);
    // The record read earlier serves as fallback when the box holds none, as after a read that
    // returned an empty record unsaved.
    PrayerStreak latest = stored.metaType() == QMetaType::fromType<PrayerStreak>() ? stored.value<PrayerStreak>() : record;
    latest.currentStreak = count;
    // A rebuilt chain can raise the longest streak but does not lower it, even if the history no
    // longer shows those days.
    latest.longestStreak = std::max(latest.longestStreak, count);
    latest.streakHistory = chain;
    _savePrayerStreak(latest);

    QCoro::Task<> check = m_achievements.check(latest);
    co_await std::move(check);
}
