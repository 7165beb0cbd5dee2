/*
 * Loads the phone home's days, marks, streaks and statistics, follows the clock between loads, and
 * writes marks back. A load reads the streak, rest days, statistics, coming days and past days in
 * that order, then works out the present and starts a tick on each second. The tick moves the
 * countdown, recomputes the present when the next time has passed, and reloads when a new prayer
 * day begins. The first held day is the day in force, which after midnight can still be yesterday.
 * Work is done in coroutines, so state may change at each co_await and is checked again
 * afterwards.
 */
#include "home_view_model.h"

#include <QPointer>

#include "backend/backend_errors.h"
#include "box_store/box_store.h"
#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/iqamah_repository.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/user_profile_service.h"
#include "domain/models/prayer_day_times.h"
#include "home_day_reading.h"
#include "home_load_failure.h"
#include "ui/core/user_action.h"
#include "utils/clock.h"
#include "utils/located_clock.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"
#include "utils/first_frame.h"
#include "utils/startup_trace.h"

namespace {

// Counted without the first day: loadDays asks for offsets 0 to 8, which is nine dates.
constexpr int kFollowingDays = 8;
constexpr int kPastDays = 7;

// The failure's text as the user sees it.
QString failureText(const std::exception_ptr &error)
{
    // Every occurrence of the prefix is removed, not just a leading one.
    return describeException(error).remove(QStringLiteral("Exception: "));
}

bool isAuthError(const std::exception_ptr &error)
{
    // An exception_ptr does not show its type; throwing it again and catching it is how the type
    // and the status are read.
    try {
        std::rethrow_exception(error);
    } catch (const BackendRequestError &e) {
        return e.status() == 401;
    } catch (...) {
        return false;
    }
}

// Awaits the task and turns its failure into a log line, so nothing is thrown on to whoever runs
// it. The parameters are taken by value because the coroutine frame must own them while it is
// suspended.
QCoro::Task<> logFailure(QString prefix, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        debugPrint(prefix + describeException(std::current_exception()));
    }
}

MarkResult failed(const QString &message) { return MarkResult{false, message, false}; }

} // namespace

HomeViewModel::HomeViewModel(QObject *parent) : HomeViewModel(Dependencies{}, parent) {}

// Each dependency left null falls back to the application's own. An empty fetchDay stays empty
// here and makes the method fetchDay ask the repository instead.
HomeViewModel::HomeViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_locator(dependencies.locator ? dependencies.locator : &sl),
      m_clock(dependencies.clock ? dependencies.clock : locatedClock()),
      m_timers(dependencies.timers ? dependencies.timers : &QtTimerDriver::instance()),
      m_fetchDay(std::move(dependencies.fetchDay))
{
}

HomeViewModel::~HomeViewModel() { dispose(); }

// Stops the clock for good: m_disposed keeps armTick from arming again and makes a mark refresh
// that resumes later leave the state alone. It can be called more than once, as the destructor
// calls it too.
void HomeViewModel::dispose()
{
    m_disposed = true;
    m_tickerRunning = false;
    // The handle is set to 0 before the cancel, so the same timer is not cancelled twice.
    if (m_tick)
        m_timers->cancel(std::exchange(m_tick, 0));
}

QDateTime HomeViewModel::now() const { return m_clock->now(); }

// Month and day are padded to two digits, as in "2025-03-07", so for four-digit years sorting the
// keys as text sorts them by date. Rest days, history lookups and daily counts are all matched
// through this form.
QString HomeViewModel::dayKey(QDate date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString HomeViewModel::hijriLabel(QDate date) { return HomeDayReading::hijriLabel(date); }

QString HomeViewModel::cacheTime(const QDateTime &time)
{
    // Seconds and milliseconds are written as fixed zeros: 05:12:41 becomes 05:12:00.000.
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:00.000"));
}

std::optional<QString> HomeViewModel::prayerTimesCacheText(const HomeDay &day)
{
    QList<std::pair<QString, QDateTime>> times;
    // A name with no slot yields an invalid time, which the loop below turns into no text at all.
    const auto byName = [&day](const QString &name) {
        for (const HomePrayerSlot &slot : day.slots_) {
            if (slot.name == name)
                return slot.adhanTime;
        }
        return QDateTime();
    };
    times << std::pair{QStringLiteral("fajr"), byName(QStringLiteral("Fajr"))}
          << std::pair{QStringLiteral("sunrise"), day.sunrise}
          << std::pair{QStringLiteral("dhuhr"), byName(QStringLiteral("Dhuhr"))}
          << std::pair{QStringLiteral("asr"), byName(QStringLiteral("Asr"))}
          << std::pair{QStringLiteral("maghrib"), byName(QStringLiteral("Maghrib"))}
          << std::pair{QStringLiteral("isha"), byName(QStringLiteral("Isha"))};
    // Written by hand: the keys keep this order, which a JSON object sorted
    // by key would lose.
    QStringList fields;
    for (const auto &[key, time] : times) {
        // One invalid time drops the whole text, so a cache with some prayers lacking is never
        // written.
        if (!time.isValid())
            return std::nullopt;
        fields << QStringLiteral("\"%1\":\"%2\"").arg(key, cacheTime(time));
    }
    return QLatin1Char('{') + fields.join(QLatin1Char(',')) + QLatin1Char('}');
}

// ---- load -------------------------------------------------------------------

void HomeViewModel::reload() { spawnGuarded(QStringLiteral("Home load"), load()); }

// Runs one load from start to end and turns its failure into the texts shown. A later call takes a
// new number, and the older load, once resumed, stops at its next isCurrent check instead of
// writing over the newer one's state.
QCoro::Task<> HomeViewModel::load()
{
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    m_error.reset();
    m_userError.reset();
    // Announced before the first wait, so the loading state shows and the former error goes while
    // the reads run.
    announce();
    try {
        co_await runLoad(generation);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A failure of an overtaken load is dropped; the flags and errors now belong to the newer
        // one.
        if (!isCurrent(generation))
            co_return;
        m_isLoading = false;
        // runLoad sets the city and country at its start but the days' own place only once they
        // are read. A difference here means the held days were loaded for somewhere else. This
        // must come before the isEmpty check below, which decides whether a message is needed.
        if (!m_days.isEmpty() && (m_daysCity != m_city || m_daysCountry != m_country))
            forgetOtherPlace();
        if (isAuthError(error)) {
            debugPrint(QStringLiteral("⚠️ Auth hiccup during Home load (ignored): ") + describeException(error));
            // With days still on show a 401 stays silent, both errors having been cleared at the
            // start. With none there is nothing to look at, so a general message is set.
            if (m_days.isEmpty())
                m_error = QStringLiteral("Could not load prayer times - check your connection.");
            m_userError = m_error;
        } else {
            m_error = failureText(error);
            debugPrint(QStringLiteral("⚠️ Home load failed: ") + *m_error);
            m_userError = HomeLoadFailure::message(error, m_city);
        }
        announce();
    }
}

// Does the reading for load, which handles whatever it throws. Results are stored step by step,
// and each wait is followed by a check that this load is still the current one.
QCoro::Task<> HomeViewModel::runLoad(quint64 generation)
{
    Preferences &preferences = sharedPreferences();
    m_city = preferences.getString(QStringLiteral("user_city")).value_or(QStringLiteral("Colombo"));
    m_country = preferences.getString(QStringLiteral("user_country")).value_or(QStringLiteral("Sri Lanka"));
    const std::shared_ptr<StreakRepository> streaks = m_locator->get<StreakRepository>();
    const PrayerStreak streak = co_await streaks->getPrayerStreak();
    if (!isCurrent(generation))
        co_return;
    m_currentStreak = streak.currentStreak;

    // Must come before the statistics, which leave out the rest days stored here.
    co_await loadRestDays(generation);
    if (!isCurrent(generation))
        co_return;
    m_longestStreak = streak.longestStreak;

    const std::optional<HomeStatistics> statistics = co_await loadStatistics(streak);
    if (!isCurrent(generation))
        co_return;
    if (statistics)
        m_statistics = *statistics;

    // Today's marks come from the streak already read. No value means that this load was
    // overtaken; a first day that cannot be had is thrown instead.
    const std::optional<QList<HomeDay>> days = co_await loadDays(generation, streak.todayPrayers);
    if (!days || !isCurrent(generation))
        co_return;
    // The days and their place are set together, because load compares the two after a failure.
    m_days = *days;
    m_daysCity = m_city;
    m_daysCountry = m_country;
    StartupTrace::mark("day read");

    // The list has at least one day here: loadDays throws when it has neither an evening nor
    // today.
    writePrayerTimesCache(m_days.first());
    // Alerts are nothing the screen shows: on a start they wait for its
    // first frame.
    FirstFrame::after(this, [this, day = m_days.first()]() { schedule(day); });

    // Counted back from the day in force, not from the calendar date, so an evening still running
    // after midnight is not listed as a past day too.
    const QList<HomeDay> pastDays = co_await loadPastDays(m_days.first().date);
    if (!isCurrent(generation))
        co_return;
    m_pastDays = pastDays;

    // The present comes before the ticker, since a tick compares the clock with the next time set
    // here. The loading flag falls last, which holds back the tick's own reload until the state is
    // complete.
    recomputeNow();
    startTicker();
    m_isLoading = false;
    announce();
    StartupTrace::mark("home loaded");
}

QCoro::Task<> HomeViewModel::loadRestDays(quint64 generation)
{
    // Failures end here, so the home still loads without its rest days. In that case today counts
    // as not resting, while the day keys of the last good read remain.
    try {
        const std::shared_ptr<UserProfileService> profile = m_locator->get<UserProfileService>();
        const std::shared_ptr<CycleTrackingRepository> cycles = m_locator->get<CycleTrackingRepository>();
        bool inCycle = false;
        // With tracking off the repository is not asked, and today counts as an ordinary day.
        if (profile->isCycleTrackingEnabled())
            inCycle = co_await cycles->isTodayInCycle();
        if (!isCurrent(generation))
            co_return;
        m_inCycleToday = inCycle;
        // Off means no rest days at all: days kept from when it was on would
        // stay unmarkable.
        QSet<QString> keys;
        if (profile->isCycleTrackingEnabled()) {
            const QList<QDateTime> dates = co_await cycles->getAllCycleDates();
            for (const QDateTime &date : dates)
                keys.insert(dayKey(date.date()));
        }
        if (!isCurrent(generation))
            co_return;
        // The set is built aside and replaced in one step, so no reader sees it half filled during
        // the waits.
        m_cycleDayKeys = keys;
    } catch (...) {
        if (isCurrent(generation))
            m_inCycleToday = false;
    }
}

// Gathers the marks of 112 days, today's from the streak and the other 111 read one after another.
QCoro::Task<std::optional<HomeStatistics>> HomeViewModel::loadStatistics(PrayerStreak streak)
{
    const QDate first = today();
    const std::shared_ptr<StreakRepository> streaks = m_locator->get<StreakRepository>();
    QList<QMap<QString, bool>> marks;
    marks.reserve(HomeStatistics::kHistoryDays);
    marks << streak.todayPrayers;
    // A day's position in the list is its distance from today, which is how build dates it;
    // skipping or reordering an entry would shift the later days.
    for (int i = 1; i < HomeStatistics::kHistoryDays; ++i)
        marks << co_await streaks->getPrayerCompletionForDate(first.addDays(-i).startOfDay());
    co_return HomeStatistics::build(first, marks, m_cycleDayKeys);
}

QCoro::Task<PrayerDayMap> HomeViewModel::fetchDay(QString city, QString country, QDate date)
{
    if (m_fetchDay)
        co_return co_await m_fetchDay(city, country, date);
    const std::shared_ptr<PrayerTimesRepository> repository = m_locator->get<PrayerTimesRepository>();
    co_return co_await repository->fetchDay(city, country, date);
}

QCoro::Task<std::optional<QList<HomeDay>>> HomeViewModel::loadDays(quint64 generation, QMap<QString, bool> todayMarks)
{
    // Copied because a newer load may change the members while this one waits; every day of the
    // list must come from one place.
    const QString city = m_city;
    const QString country = m_country;
    const QDate first = today();
    QList<HomeDay> days;
    QCoro::Task<std::optional<HomeDay>> readingEvening = lateEvening(city, country, first);
    // The evening goes in front, which makes it the first day and so the one the clock, the marks
    // and the cache use.
    if (std::optional<HomeDay> evening = co_await std::move(readingEvening))
        days << *evening;
    if (!isCurrent(generation))
        co_return std::nullopt;
    for (int offset = 0; offset <= kFollowingDays; ++offset) {
        const QDate date = first.addDays(offset);
        try {
            const PrayerDayMap map = co_await fetchDay(city, country, date);
            // Today alone has marks; the days ahead start with none.
            days << HomeDayReading::parseDay(date, map, offset == 0 ? todayMarks : QMap<QString, bool>());
        } catch (...) {
            // Without today and without an evening there is nothing to show, so the failure goes
            // up to load. A failure on another day leaves a gap, so positions in the list need not
            // match offsets.
            if (offset == 0 && days.isEmpty())
                throw;
            debugPrint(QStringLiteral("Could not load day %1 ahead (e.g. offline): ").arg(offset) +
                       describeException(std::current_exception()));
        }
        if (!isCurrent(generation))
            co_return std::nullopt;
    }
    co_return days;
}

// Returns yesterday when its Isha fell after midnight and it is still in force, otherwise nothing.
// At 00:20 with an Isha at 00:40 the home may thus still show the evening before.
QCoro::Task<std::optional<HomeDay>> HomeViewModel::lateEvening(QString city, QString country, QDate calendarDay)
{
    const QDateTime at = now();
    // Only in the small hours can yesterday's evening still run.
    if (at.time().hour() >= 12)
        co_return std::nullopt;
    const QDate yesterday = calendarDay.addDays(-1);
    try {
        const PrayerDayMap map = co_await fetchDay(city, country, yesterday);
        // Parsed without marks, since just the times matter for the decision; withMarks adds them
        // once the day is known to be kept.
        const HomeDay day = HomeDayReading::parseDay(yesterday, map, {});
        // Only an evening whose Isha fell after midnight is checked against
        // this morning's Fajr, so an ordinary night costs no second day.
        const QDateTime isha = day.slots_.last().adhanTime;
        if (isha.date() != calendarDay)
            co_return std::nullopt;
        const PrayerDayMap morning = co_await fetchDay(city, country, calendarDay);
        if (prayer_day_times::dayInForce(at, isha, prayer_day_times::read(morning, QStringLiteral("fajr"))) != yesterday)
            co_return std::nullopt;
        const std::shared_ptr<StreakRepository> streaks = m_locator->get<StreakRepository>();
        QCoro::Task<QMap<QString, bool>> reading = streaks->getPrayerCompletionForDate(yesterday.startOfDay());
        const QMap<QString, bool> marks = co_await std::move(reading);
        co_return withMarks(day, marks);
    } catch (...) {
        // Without yesterday the home shows today, as on any other night.
        co_return std::nullopt;
    }
}

// Answers from the days already held, without fetching, so that each tick can ask it.
QDate HomeViewModel::dayInForce(const QDateTime &at) const
{
    // The calendar date holds unless the first day is exactly yesterday; no other held day can
    // still be running.
    if (m_days.isEmpty() || m_days.first().date.addDays(1) != at.date())
        return at.date();
    // Stays empty when this morning's day could not be loaded, hence the date check rather than
    // trust in position 1.
    std::optional<QDateTime> fajr;
    if (m_days.size() > 1 && m_days[1].date == at.date())
        fajr = m_days[1].slots_.first().adhanTime;
    return prayer_day_times::dayInForce(at, m_days.first().slots_.last().adhanTime, fajr);
}

// Reads the marked days among the seven before the given one, oldest first. Days with no history
// entry or with a failed read are left out, so an index in the result is not a number of days ago.
QCoro::Task<QList<HomeDay>> HomeViewModel::loadPastDays(QDate first)
{
    const QString city = m_city;
    const QString country = m_country;
    QList<QDate> dates;
    try {
        // The dates are picked out before the first co_await, so the history box is not used
        // across a wait.
        const Box &history = sharedBox(QStringLiteral("prayer_history"));
        for (int n = kPastDays; n >= 1; --n) {
            const QDate date = first.addDays(-n);
            if (history.containsKey(dayKey(date)))
                dates << date;
        }
    } catch (...) {
        co_return QList<HomeDay>();
    }
    QList<HomeDay> days;
    for (const QDate &date : dates) {
        try {
            const PrayerDayMap map = co_await fetchDay(city, country, date);
            const std::shared_ptr<StreakRepository> streaks = m_locator->get<StreakRepository>();
            const QMap<QString, bool> marks = co_await streaks->getPrayerCompletionForDate(date.startOfDay());
            days << HomeDayReading::parseDay(date, map, marks);
        } catch (...) {
            // That day is left out; the others still show.
        }
    }
    co_return days;
}

void HomeViewModel::forgetOtherPlace()
{
    // The chosen place could not be loaded: the days still held are another
    // place's, and neither they nor their alerts may pass for this one's.
    m_days.clear();
    m_pastDays.clear();
    // Without a next time and with the tick stopped, no countdown to the other place's prayer goes
    // on. A later successful load starts the ticker again.
    m_nextTime.reset();
    m_tickerRunning = false;
    if (m_tick)
        m_timers->cancel(std::exchange(m_tick, 0));
    try {
        sharedPreferences().remove(QStringLiteral("prayer_times_cache"));
    } catch (...) {
        // The windows then answer from the other place's day until a load.
    }
    // Forced: the plan of the other place was made moments ago.
    planAlerts(true);
}

// Starts the planning without waiting for it. Failures are caught twice: logFailure takes those
// inside the running task, the catch below those in getting the service or starting the call.
void HomeViewModel::planAlerts(bool force)
{
    try {
        const std::shared_ptr<NotificationService> notifications = m_locator->get<NotificationService>();
        spawnGuarded(QStringLiteral("Home prayer notifications"),
                     logFailure(QStringLiteral("Prayer notification scheduling failed: "),
                                notifications->schedulePrayers(force)));
    } catch (...) {
        debugPrint(QStringLiteral("Prayer notification scheduling failed: ") +
                   describeException(std::current_exception()));
    }
}

void HomeViewModel::writePrayerTimesCache(const HomeDay &day) const
{
    try {
        // A day with a time lacking writes nothing, which leaves the former text in place.
        if (const std::optional<QString> text = prayerTimesCacheText(day))
            sharedPreferences().setString(QStringLiteral("prayer_times_cache"), *text);
    } catch (...) {
        // The windows then answer from the last day written.
    }
}

void HomeViewModel::schedule(const HomeDay &day)
{
    // Kept outside the try below: prayer alerts and iqamah alerts are planned independently, and a
    // failure of one does not stop the other.
    planAlerts(false);
    try {
        QList<IqamahAdhan> entries;
        for (const HomePrayerSlot &slot : day.slots_)
            entries.append({slot.name, slot.adhanTime});
        const std::shared_ptr<IqamahRepository> iqamah = m_locator->get<IqamahRepository>();
        spawnGuarded(QStringLiteral("Home iqamah notifications"),
                     logFailure(QStringLiteral("Iqamah notification scheduling failed: "),
                                iqamah->scheduleIqamahNotifications(entries)));
    } catch (...) {
        debugPrint(QStringLiteral("Iqamah notification scheduling failed: ") +
                   describeException(std::current_exception()));
    }
}

// ---- the present and the clock ---------------------------------------------

void HomeViewModel::recomputeNow()
{
    if (m_days.isEmpty())
        return;
    const QDateTime at = now();
    // The second day, if held, lets the present look past the end of the first.
    const std::optional<HomeDay> tomorrow = m_days.size() > 1 ? std::optional(m_days[1]) : std::nullopt;
    const HomePresent present = HomePresent::at(m_days.first(), tomorrow, at);
    m_currentIndex = present.currentIndex;
    m_currentWindowOpen = present.currentWindowOpen;
    if (present.next) {
        m_nextTime = present.next->time;
        // Kept in milliseconds beside the date so that the tick compares plain numbers each
        // second.
        m_nextMs = present.next->time.toMSecsSinceEpoch();
        m_nextIsSunrise = present.next->isSunrise;
        m_nextName = present.next->name;
        m_countdown = std::chrono::milliseconds(at.msecsTo(present.next->time));
    }
    m_skyState = present.skyState;
    // No daylight sky in the polar night (the nearest latitude's day is a
    // short one): the Sun stays below the horizon.
    const HomeDay &shown = m_days.first();
    // Sunrise at 09:00 and the fourth slot at 15:00 are 6 hours apart, under 12, so this is a
    // polar night; 04:00 to 20:00 is 16 hours and is not. The size is checked first because slot 3
    // is read.
    const bool polarNight = shown.followsNearestLatitude && shown.slots_.size() == 5 &&
                            shown.sunrise.secsTo(shown.slots_[3].adhanTime) < 12 * 3600;
    // Comes before the Sun's progress, which looks at the scene as changed here.
    if (polarNight && (m_skyState == HomeSkyState::dhuhr || m_skyState == HomeSkyState::asr))
        m_skyState = HomeSkyState::fajr;
    // Nor a Sun on its arc: it stays below the horizon, where the arc starts.
    m_sunProgress = polarNight && m_skyState == HomeSkyState::fajr ? 0.0 : present.sunProgress;
}

void HomeViewModel::startTicker()
{
    // Each finished load comes through here, so a tick still waiting is cancelled first; otherwise
    // two chains of ticks would run side by side.
    if (m_tick)
        m_timers->cancel(std::exchange(m_tick, 0));
    m_tickerRunning = true;
    armTick(m_clock->nowMs());
}

// The countdown is whole seconds to a whole minute, so it turns over on each
// second of the clock, and the tick comes then.
void HomeViewModel::armTick(qint64 nowMs)
{
    // Ends the chain: after a stop or a dispose no further tick is armed.
    if (!m_tickerRunning || m_disposed)
        return;
    // Each timer fires once and arms the next, with the wait measured afresh from the clock, so
    // delays do not add up.
    m_tick = m_timers->start(untilNextSecond(nowMs), [this]() {
        // The fired timer's handle is cleared at once, so that a stop during the tick does not
        // cancel a timer already spent.
        m_tick = 0;
        const qint64 atMs = m_clock->nowMs();
        tick(QDateTime::fromMSecsSinceEpoch(atMs), atMs);
        armTick(atMs);
    });
}

// Handles one second: a new prayer day reloads, a passed next time recomputes the present, and
// otherwise the countdown alone is moved.
void HomeViewModel::tick(const QDateTime &at, qint64 atMs)
{
    if (m_days.isEmpty())
        return;
    // A new prayer day (at midnight, or when an evening that ran past
    // midnight has had its Isha): the days, the marks and the cache belong to
    // the day before, so they are loaded afresh (once per day, whatever comes
    // of it).
    const QDate inForce = dayInForce(at);
    if (inForce != m_days.first().date && !m_isLoading && m_reloadedFor != inForce) {
        // Noted before the reload, so a load that fails is not tried again every second.
        m_reloadedFor = inForce;
        reload();
        return;
    }
    if (!m_nextTime)
        return;
    // At the exact moment the countdown shows zero; the change to the next prayer follows with the
    // tick after it.
    if (atMs > m_nextMs) {
        recomputeNow();
        announce();
        return;
    }
    // The countdown alone moved: the revision stays.
    m_countdown = std::chrono::milliseconds(m_nextMs - atMs);
    emit changed();
}


// ---- getters ------------------------------------------------------------------

bool HomeViewModel::windowClosingSoon() const
{
    if (m_inCycleToday || m_days.isEmpty() || m_currentIndex < 0 || !m_currentWindowOpen)
        return false;
    const QList<HomePrayerSlot> &prayers = m_days.first().slots_;
    if (m_currentIndex >= prayers.size() || prayers[m_currentIndex].done)
        return false;
    // The countdown runs to the next time, which may be sunrise. 29:59 left is soon, 30:00 is not,
    // and below one second it is over.
    return m_countdown >= std::chrono::seconds(1) && m_countdown < std::chrono::minutes(30);
}

std::optional<HomeViewModel::IqamahCountdown> HomeViewModel::iqamahCountdown() const
{
    // An iqamah is shown just for the current prayer while its window is open.
    if (m_currentIndex < 0 || !m_currentWindowOpen || m_days.isEmpty())
        return std::nullopt;
    const QList<HomePrayerSlot> &prayers = m_days.first().slots_;
    if (m_currentIndex >= prayers.size())
        return std::nullopt;
    const HomePrayerSlot &slot = prayers[m_currentIndex];
    try {
        const std::optional<QDateTime> iqamah =
            m_locator->get<IqamahRepository>()->getIqamahTime(slot.name, slot.adhanTime);
        if (!iqamah)
            return std::nullopt;
        const QDateTime at = now();
        // At the iqamah's own moment there is nothing left to count, so equal times give no value.
        if (!(at < *iqamah))
            return std::nullopt;
        return IqamahCountdown{slot.label, std::chrono::seconds(at.secsTo(*iqamah))};
    } catch (...) {
        // A failed lookup hides the countdown rather than throwing out of a getter.
        return std::nullopt;
    }
}

QString HomeViewModel::nextPrayerDisplay() const
{
    // HomeScreenRules::untilText compares with this exact word, so the two must change together.
    if (m_nextIsSunrise)
        return QStringLiteral("Sunrise");
    // The name is asked for the next prayer's own time, as it can depend on the day: on a Thursday
    // night the coming prayers are Friday's. The present stands in when no next time is known.
    return PrayerUtils::getPrayerDisplayName(m_nextName, m_nextTime.value_or(now()));
}

// This and the getters below count back from the calendar date, even while the first day shown is
// still yesterday.
double HomeViewModel::completion30() const { return m_statistics.completion30(today()); }
int HomeViewModel::weeklyTrend() const { return m_statistics.weeklyTrend(today()); }
QString HomeViewModel::bestWeekday() const { return m_statistics.bestWeekday(); }
QString HomeViewModel::weakestPrayer() const { return m_statistics.weakestPrayer(today()); }
QString HomeViewModel::strongestPrayer() const { return m_statistics.strongestPrayer(today()); }
bool HomeViewModel::hasInsights() const { return m_statistics.hasInsights(); }

// An index outside the held past days is not markable, nor is a rest day; the index is that of the
// list, not a number of days ago.
bool HomeViewModel::isPastMarkable(int pastDayIndex) const
{
    return pastDayIndex >= 0 && pastDayIndex < m_pastDays.size() &&
           !m_cycleDayKeys.contains(dayKey(m_pastDays[pastDayIndex].date));
}

QVariantMap HomeViewModel::dailyCountsValue() const
{
    QVariantMap result;
    for (auto it = m_statistics.dailyCounts.cbegin(); it != m_statistics.dailyCounts.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

QStringList HomeViewModel::cycleDayKeysValue() const
{
    // A QSet has no fixed order; sorting gives the same list for the same days, earliest first.
    QStringList keys(m_cycleDayKeys.cbegin(), m_cycleDayKeys.cend());
    keys.sort();
    return keys;
}

QVariantMap HomeViewModel::prayerCounts30Value() const
{
    QVariantMap result;
    for (auto it = m_statistics.prayerCounts30.cbegin(); it != m_statistics.prayerCounts30.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

// ---- marks ----------------------------------------------------------------------

void HomeViewModel::requestToggleMark(int slotIndex)
{
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine frame, whereas captures would go with the closure while the coroutine waits.
    user_action::spawn(QStringLiteral("Home mark"), [](HomeViewModel *self, int index) -> QCoro::Task<> {
        // Notices when the view model is deleted during the wait, so that the signal is not sent
        // from a dead object.
        QPointer<HomeViewModel> guard(self);
        const MarkResult result = co_await self->toggleMark(index);
        if (guard)
            emit guard->markFinished(result);
    }(this, slotIndex));
}

void HomeViewModel::requestTogglePastMark(int pastDayIndex, int slotIndex)
{
    // Built as in requestToggleMark, with parameters instead of captures and a guard before the
    // signal.
    user_action::spawn(QStringLiteral("Home past mark"), [](HomeViewModel *self, int day, int index) -> QCoro::Task<> {
        QPointer<HomeViewModel> guard(self);
        const MarkResult result = co_await self->togglePastMark(day, index);
        if (guard)
            emit guard->markFinished(result);
    }(this, pastDayIndex, slotIndex));
}

// Flips the mark of a slot of the day in force and reports the outcome as a result. Failures
// become an unsuccessful result too, so a toast can be shown either way.
QCoro::Task<MarkResult> HomeViewModel::toggleMark(int slotIndex)
{
    if (m_days.isEmpty() || slotIndex < 0 || slotIndex >= m_days.first().slots_.size())
        co_return failed(QStringLiteral("Prayer times not loaded"));
    // A copy, because a load or refresh during the waits may replace the list it comes from.
    const HomePrayerSlot slot = m_days.first().slots_[slotIndex];
    try {
        const std::shared_ptr<StreakRepository> streaks = m_locator->get<StreakRepository>();
        // Taking a mark back needs no window check. Its result carries the warning flag, which
        // toastStyle shows in amber.
        if (slot.done) {
            co_await streaks->unmarkPrayerCompleted(slot.name);
            co_await refreshToday();
            co_return MarkResult{true, slot.label + QStringLiteral(" marked as incomplete"), true};
        }
        const PrayerWindowValidation validation =
            m_locator->get<PrayerWindowRepository>()->canMarkPrayer(slot.name, now());
        // A refusal returns its reason before anything is written.
        if (!validation.canMark)
            co_return failed(validation.reason);
        co_await streaks->markPrayerCompleted(slot.name);
        // The plan numbers a prayer's alerts by its day, which an Isha after
        // midnight is not on.
        co_await m_locator->get<NotificationService>()->cancelPrayerNotifications(slot.name,
                                                                                  m_days.first().date.startOfDay());
        // The day is read again before the result is returned, so the mark is on screen when the
        // message comes.
        co_await refreshToday();
        co_return MarkResult{true,
                             slot.label + (validation.warning ? QStringLiteral(" marked (outside window)")
                                                              : QStringLiteral(" marked as completed!")),
                             validation.warning};
    } catch (...) {
        co_return failed(failureText(std::current_exception()));
    }
}

// Does for a past day what toggleMark does for the day in force, with the rule for past days and
// without touching notifications.
QCoro::Task<MarkResult> HomeViewModel::togglePastMark(int pastDayIndex, int slotIndex)
{
    if (pastDayIndex < 0 || pastDayIndex >= m_pastDays.size() || slotIndex < 0 ||
        slotIndex >= m_pastDays[pastDayIndex].slots_.size())
        co_return failed(QStringLiteral("Can only mark prayers from the last 7 days"));
    // Copied for the same reason as the slot: the date is still needed after the waits, when the
    // index may mean another day.
    const HomeDay day = m_pastDays[pastDayIndex];
    const HomePrayerSlot slot = day.slots_[slotIndex];
    try {
        const std::shared_ptr<StreakRepository> streaks = m_locator->get<StreakRepository>();
        if (slot.done) {
            co_await streaks->unmarkPastPrayerCompleted(slot.name, day.date.startOfDay());
            co_await refreshPastDay(day.date);
            co_return MarkResult{true, slot.label + QStringLiteral(" unmarked"), true};
        }
        const PrayerWindowValidation validation = m_locator->get<PrayerWindowRepository>()->canMarkPastPrayer(day.date);
        if (!validation.canMark)
            co_return failed(validation.reason);
        co_await streaks->markPastPrayerCompleted(slot.name, day.date.startOfDay());
        co_await refreshPastDay(day.date);
        co_return MarkResult{true, slot.label + QStringLiteral(" marked retroactively"), validation.warning};
    } catch (...) {
        co_return failed(failureText(std::current_exception()));
    }
}

// Returns a copy of the day with each slot's done flag set from the marks; a name not among them
// becomes not done, and the times stay as they are.
HomeDay HomeViewModel::withMarks(const HomeDay &day, const QMap<QString, bool> &marks)
{
    HomeDay result = day;
    for (HomePrayerSlot &slot : result.slots_)
        slot.done = marks.value(slot.name, false);
    return result;
}

// Reads the marks and streak again after a change and puts them into the first day, without
// fetching any times.
QCoro::Task<> HomeViewModel::refreshToday()
{
    const std::shared_ptr<StreakRepository> streaks = m_locator->get<StreakRepository>();
    const PrayerStreak streak = co_await streaks->getPrayerStreak();
    if (m_disposed || m_days.isEmpty())
        co_return;
    // Yesterday's evening running past midnight keeps its marks in the history.
    const QDate shown = m_days.first().date;
    QMap<QString, bool> marks = streak.todayPrayers;
    // The streak's marks are those of the calendar day; an evening shown past midnight needs those
    // of its own date.
    if (shown != today()) {
        marks = co_await streaks->getPrayerCompletionForDate(shown.startOfDay());
        // Checked again after the second wait: a load may have put another day first, and these
        // marks are not that day's.
        if (m_disposed || m_days.isEmpty() || m_days.first().date != shown)
            co_return;
    }
    m_days[0] = withMarks(m_days.first(), marks);
    m_currentStreak = streak.currentStreak;
    m_longestStreak = streak.longestStreak;
    // The day's count is replaced at once. The counts per prayer and the weekday averages are not
    // touched here; a load builds them anew.
    m_statistics.dailyCounts.insert(dayKey(shown), HomeStatistics::countDone(marks));
    announce();
}

QCoro::Task<> HomeViewModel::refreshPastDay(QDate date)
{
    const std::shared_ptr<StreakRepository> streaks = m_locator->get<StreakRepository>();
    const QMap<QString, bool> marks = co_await streaks->getPrayerCompletionForDate(date.startOfDay());
    // Both reads finish before a member is written, so the marks and the streak change together in
    // one announcement.
    const PrayerStreak streak = co_await streaks->getPrayerStreak();
    if (m_disposed)
        co_return;
    // Found by date: a load may have replaced the list meanwhile.
    for (HomeDay &day : m_pastDays) {
        if (day.date == date)
            day = withMarks(day, marks);
    }
    m_currentStreak = streak.currentStreak;
    m_longestStreak = streak.longestStreak;
    // Written even when the day is no longer in the list, as the count is found by date and not by
    // position.
    m_statistics.dailyCounts.insert(dayKey(date), HomeStatistics::countDone(marks));
    announce();
}

#include "moc_home_view_model.cpp"
