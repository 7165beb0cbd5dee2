/*
 * Plans follow-up alerts for prayers from the stored settings, cached prayer times, calendar busy
 * blocks, rest days and completion marks. planFollowUps turns the cached times of today and
 * tomorrow into prayer windows and hands them to planForWindows, which stops early when the
 * feature is off or the calendar may not be read, then reads the busy blocks once and asks the
 * planner about each prayer. Settings are read from the preferences at each call, so a change
 * counts from the next plan. The plan is only returned; nothing is scheduled here.
 */
#include "data/repositories/smart_reminder_repository.h"

#include <array>

#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/prayer_day_cache.h"
#include "data/services/diagnostics/app_log.h"
#include "data/services/widgets/widget_update_service.h"
#include "domain/use_cases/follow_up_planner.h"
#include "preferences/preferences.h"
#include "utils/iso_date_time.h"
#include "utils/service_locator.h"

namespace {

// These spellings are also the window names set in _windowsFor, and their lower-case forms end the
// preference keys, so the three have to stay in step. The order is also that of the plan within a
// day.
const std::array<QString, 5> kReminderPrayers{QStringLiteral("Fajr"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                                      QStringLiteral("Maghrib"), QStringLiteral("Isha")};
// The times a cached day must have, all six. Sunrise has no reminder but ends the Fajr window.
const std::array<QString, 6> kDayKeys{QStringLiteral("fajr"), QStringLiteral("sunrise"), QStringLiteral("dhuhr"),
                                      QStringLiteral("asr"),  QStringLiteral("maghrib"), QStringLiteral("isha")};
constexpr int kDefaultDelayMinutes = 15;
constexpr std::array<int, 4> kDelayChoices{10, 15, 20, 30};

// The same wall-clock time on the next calendar date. Across a daylight-saving
// change a 24-hour step would land an hour off (or on the same date).
QDateTime sameTimeNextDate(const QDateTime &time)
{
    // Converted first, because the date depends on the zone: 23:30 UTC is already 05:00 on the
    // next date at +05:30, and adding a day to the UTC date would come out one date early.
    const QDateTime local = time.toLocalTime();
    return QDateTime(local.date().addDays(1), local.time());
}

} // namespace

// cycleDay and completion may be empty; isRestDay and completionsOf then ask the app's own
// services. With null preferences the shared store is used.
SmartReminderRepository::SmartReminderRepository(std::shared_ptr<BusyTimeSource> source, CycleDayTest cycleDay,
                                                 CompletionLookup completion, Preferences *preferences)
    : m_source(std::move(source)),
      _cycleDay(std::move(cycleDay)),
      _completion(std::move(completion)),
      m_preferences(preferences),
      m_prayerWindows(preferences)
{
}

// Looked up at each use rather than in the constructor, so the object can be built before the
// shared store exists. Throws when there is neither a given nor a shared store.
Preferences &SmartReminderRepository::preferences() const
{
    Preferences *preferences = m_preferences ? m_preferences : Preferences::shared();
    if (!preferences)
        throw std::logic_error("the preferences store is not initialised");
    return *preferences;
}

bool SmartReminderRepository::enabled() const
{
    return preferences().getBool(QLatin1String(kEnabledKey)).value_or(false);
}

// Without a stored choice Fajr is off and the other prayers are on. The key is lower-cased but the
// default compares the name as given, so names have to be written as in kReminderPrayers.
bool SmartReminderRepository::prayerEnabled(const QString &prayer) const
{
    return preferences()
        .getBool(QLatin1String(kPrayerKeyPrefix) + prayer.toLower())
        .value_or(prayer != QLatin1String("Fajr"));
}

// A missing mode compares unequal, so it counts as not travelling.
bool SmartReminderRepository::travelling() const
{
    return preferences().getString(QStringLiteral("app_mode")) == QLatin1String("travel");
}

QCoro::Task<bool> SmartReminderRepository::isEnabled() const
{
    co_return enabled();
}

QCoro::Task<> SmartReminderRepository::setEnabled(bool enabled) const
{
    Preferences &store = preferences();
    store.setBool(QLatin1String(kEnabledKey), enabled);
    // Switching off also forgets the chosen calendars, so after switching on again
    // getSelectedCalendarIds answers nullopt until a new choice is stored.
    if (!enabled)
        store.remove(QLatin1String(kCalendarIdsKey));
    co_return;
}

QCoro::Task<bool> SmartReminderRepository::isPrayerEnabled(QString prayer) const
{
    co_return prayerEnabled(prayer);
}

QCoro::Task<> SmartReminderRepository::setPrayerEnabled(QString prayer, bool enabled) const
{
    preferences().setBool(QLatin1String(kPrayerKeyPrefix) + prayer.toLower(), enabled);
    co_return;
}

// Answers a stored value only if it is one of the choices: 20 gives 20, while 25 or no value gives
// 15.
QCoro::Task<int> SmartReminderRepository::getDelayMinutes() const
{
    const std::optional<qint64> stored = preferences().getInt(QLatin1String(kDelayKey));
    for (int choice : kDelayChoices) {
        if (stored == choice)
            co_return choice;
    }
    co_return kDefaultDelayMinutes;
}

// Stores the number as given; the choices are applied on reading, by getDelayMinutes.
QCoro::Task<> SmartReminderRepository::setDelayMinutes(int minutes) const
{
    preferences().setInt(QLatin1String(kDelayKey), minutes);
    co_return;
}

// nullopt means that no choice was stored, which differs from an empty set, a stored choice of no
// calendars. The difference is passed on to the busy-block read.
QCoro::Task<std::optional<QSet<QString>>> SmartReminderRepository::getSelectedCalendarIds() const
{
    const std::optional<QStringList> ids = preferences().getStringList(QLatin1String(kCalendarIdsKey));
    if (!ids)
        co_return std::nullopt;
    co_return QSet<QString>(ids->begin(), ids->end());
}

// Names the prayers that can get a follow-up under the current settings, without looking at times
// or marks. It has the same two gates as planForWindows: the switch, then calendar access.
QCoro::Task<QStringList> SmartReminderRepository::prayersWithFollowUp() const
{
    if (!enabled())
        co_return QStringList();
    QCoro::Task<CalendarAccess> asked = m_source->access();
    const CalendarAccess access = co_await asked;
    if (access != CalendarAccess::granted)
        co_return QStringList();
    const bool travel = travelling();
    QStringList prayers;
    for (const QString &prayer : kReminderPrayers) {
        // Asr is left out here in travel mode, whereas planForWindows hands the mode to the
        // planner.
        if (prayerEnabled(prayer) && !(travel && prayer == u"Asr"))
            prayers.append(prayer);
    }
    co_return prayers;
}

QCoro::Task<bool> SmartReminderRepository::isRestDay(QDateTime day) const
{
    // A test given to the constructor takes precedence; the service locator is used only without
    // one.
    if (_cycleDay) {
        QCoro::Task<bool> test = _cycleDay(day);
        co_return co_await test;
    }
    QCoro::Task<bool> test = sl.get<CycleTrackingRepository>()->isDateInCycle(day);
    co_return co_await test;
}

QCoro::Task<QMap<QString, bool>> SmartReminderRepository::completionsOf(QDateTime day) const
{
    if (_completion) {
        QCoro::Task<QMap<QString, bool>> read = _completion(day);
        co_return co_await read;
    }
    QCoro::Task<QMap<QString, bool>> read = WidgetUpdateService::getPrayerCompletionForDate(day);
    co_return co_await read;
}

// Answers planned alerts by day and, within a day, in prayer order. No windows, the switch being
// off and missing calendar access all give an empty list, not an error.
QCoro::Task<QList<PlannedFollowUp>> SmartReminderRepository::planForWindows(PrayerWindowsByDay windowsByDay,
                                                                            QDateTime now) const
{
    // The tests that need no wait come first, so the calendar is not asked when there is nothing
    // to plan.
    if (windowsByDay.isEmpty() || !enabled())
        co_return QList<PlannedFollowUp>();
    QCoro::Task<CalendarAccess> asked = m_source->access();
    const CalendarAccess access = co_await asked;
    if (access != CalendarAccess::granted)
        co_return QList<PlannedFollowUp>();

    const bool travel = travelling();
    FollowUpPlanner planner;
    QCoro::Task<int> delayRead = getDelayMinutes();
    planner.delay = std::chrono::minutes(co_await delayRead);
    planner.minimumGap = std::chrono::seconds(600);

    // The latest end over all windows closes the calendar range, so one read serves every day. It
    // is searched for rather than taken from the last window, so the order of the windows does not
    // matter.
    std::optional<QDateTime> latest;
    for (const auto &[day, windows] : windowsByDay) {
        for (const auto &[name, window] : windows) {
            if (!latest || window.end > *latest)
                latest = window.end;
        }
    }
    if (!latest)
        co_return QList<PlannedFollowUp>();

    // The range starts at local midnight, not at now, so blocks from earlier today are known for
    // windows that are already open.
    const QDateTime todayStart = now.toLocalTime().date().startOfDay();
    QCoro::Task<std::optional<QSet<QString>>> idsRead = getSelectedCalendarIds();
    const std::optional<QSet<QString>> calendarIds = co_await idsRead;
    QCoro::Task<QList<BusyBlock>> blocksRead = m_source->busyBlocks(todayStart, *latest, calendarIds);
    const QList<BusyBlock> busy = co_await blocksRead;
    AppLog::d(QStringLiteral("📅 Smart reminders: %1 busy blocks read").arg(busy.size()));

    const QDate today = now.toLocalTime().date();
    QList<PlannedFollowUp> planned;
    for (const auto &[day, windows] : windowsByDay) {
        // A rest day is skipped as a whole, before its marks are read.
        QCoro::Task<bool> restTest = isRestDay(day);
        if (co_await restTest)
            continue;
        QMap<QString, bool> completions;
        // Marks are kept for today only: tomorrow is planned as if nothing
        // were prayed yet.
        if (day.toLocalTime().date() == today) {
            QCoro::Task<QMap<QString, bool>> read = completionsOf(day);
            completions = co_await read;
        }
        // A prayer without a window, such as Isha when no midnight was computed, is passed over
        // like one that is switched off.
        for (const QString &prayer : kReminderPrayers) {
            const PrayerWindow *window = findWindow(windows, prayer);
            if (!window || !prayerEnabled(prayer))
                continue;
            // A prayer missing from the marks counts as not completed.
            const std::optional<FollowUpAlert> alert =
                planner.plan(completions.value(prayer, false), busy, prayer, travel, *window);
            // An alert due exactly now is dropped as well; only later ones are kept.
            if (alert && alert->time > now)
                planned.append({day, *alert});
        }
    }
    co_return planned;
}

// Covers two local dates, today and tomorrow. A date without usable cached times is left out, and
// if both are, planForWindows receives no windows and answers an empty list.
QCoro::Task<QList<PlannedFollowUp>> SmartReminderRepository::planFollowUps(QDateTime now) const
{
    const QString city = preferences().getString(QStringLiteral("user_city")).value_or(QStringLiteral("Colombo"));
    const QDate today = now.toLocalTime().date();
    PrayerWindowsByDay days;
    for (const QDate &date : {today, today.addDays(1)}) {
        const QDateTime day = date.startOfDay();
        NamedPrayerWindows windows = _windowsFor(city, day);
        if (!windows.isEmpty())
            putDay(days, day, std::move(windows));
    }
    QCoro::Task<QList<PlannedFollowUp>> plan = planForWindows(days, now);
    co_return co_await plan;
}

// A cache entry that raises PrayerDayCacheError counts as a day without times; other exceptions
// pass through.
std::optional<QMap<QString, QDateTime>> SmartReminderRepository::_readDay(const QString &city,
                                                                          const QDate &day) const
{
    try {
        return PrayerDayCache(preferences()).readTimes(PrayerDayCache::key(city, day));
    } catch (const PrayerDayCacheError &) {
        return std::nullopt;
    }
}

// Builds one day's windows from the cache. A missing day or a missing time gives no windows at
// all, since each time bounds one or two of them.
NamedPrayerWindows SmartReminderRepository::_windowsFor(const QString &city, const QDateTime &day) const
{
    const QDate date = day.toLocalTime().date();
    const std::optional<QMap<QString, QDateTime>> today = _readDay(city, date);
    if (!today)
        return {};

    // The next calendar date's cached Fajr, else today's Fajr at the same
    // wall time on that date.
    std::optional<QDateTime> nextFajr;
    const std::optional<QMap<QString, QDateTime>> next = _readDay(city, date.addDays(1));
    if (next && next->contains(QStringLiteral("fajr")))
        nextFajr = next->value(QStringLiteral("fajr"));
    else if (today->contains(QStringLiteral("fajr")))
        nextFajr = sameTimeNextDate(today->value(QStringLiteral("fajr")));

    // Has to come before the times are used: the map would answer a missing key with an invalid
    // time, not an error.
    for (const QString &key : kDayKeys) {
        if (!today->contains(key))
            return {};
    }
    const auto time = [&](const char *key) { return today->value(QLatin1String(key)); };

    std::optional<QDateTime> midnight;
    if (nextFajr)
        midnight = m_prayerWindows.calculateIslamicMidnight({.fajrTime = *nextFajr, .maghribTime = time("maghrib")});

    // Each window ends where the next prayer begins, except Fajr, which ends at sunrise; the
    // stretch from sunrise to Dhuhr belongs to no window.
    NamedPrayerWindows windows{
        {QStringLiteral("Fajr"), {time("fajr"), time("sunrise")}},
        {QStringLiteral("Dhuhr"), {time("dhuhr"), time("asr")}},
        {QStringLiteral("Asr"), {time("asr"), time("maghrib")}},
        {QStringLiteral("Maghrib"), {time("maghrib"), time("isha")}},
    };
    // Isha has no following time in the same day, so it ends at the midnight computed from Maghrib
    // and the next Fajr. Without one the day keeps its four other windows.
    if (midnight)
        windows.append({QStringLiteral("Isha"), {time("isha"), *midnight}});
    return windows;
}
