/*
 * Reads the saved city's prayer times for the day in force and the day after, then counts down to
 * the next prayer on every second of the clock. runLoad fetches and stores the schedule; tick
 * starts a new load once that schedule is stale and otherwise hands it to recompute, which updates
 * the countdown and sends the tray and the widgets only the pieces that changed. Loads can
 * overlap, so each takes a generation number and, after a wait, touches members only while that
 * number is still current. clearSchedule undoes a schedule as a whole: members, alerts and what
 * the host shows.
 */
#include "ui/features/desktop/view_models/today_view_model.h"
#include "domain/models/high_latitude_rule.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimeZone>
#include <QVariantMap>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "data/repositories/prayer_times_repository.h"
#include "data/services/hijri/hijri_cache_service.h"
#include "domain/models/prayer_day_times.h"
#include "engine/display_map_keys.h"
#include "ui/features/desktop/services/hijri_widget_data.h"
#include "ui/features/desktop/services/menubar_channel.h"
#include "ui/features/desktop/services/widget_data_channel.h"
#include "ui/features/desktop/view_models/desktop_today_alerts.h"
#include "ui/features/desktop/view_models/today_alerts.h"
#include "ui/features/desktop/view_models/today_day_reading.h"
#include "utils/clock.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/iso_date_time.h"
#include "utils/prayer_utils.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"
#include "utils/startup_trace.h"
#include "utils/task_limit.h"

using namespace std::chrono_literals;
using TodayDayReading::parseDayTime;
using TodayDayReading::parseSunrise;

namespace {

// Marks an absent value inside the signatures that are compared; what is sent to the host for an
// absent value is an empty string.
const QString kNone = QStringLiteral("-");

QString key(std::string_view name) { return displayKey(name); }

bool isSameLocalDay(const QDateTime &a, const QDateTime &b) { return a.toLocalTime().date() == b.toLocalTime().date(); }

// The system zone's name, read again once a minute or at once when TZ
// changes: reading it looks at the zone files each time, and the tick asks
// every second. A change of offset (summer time, most moves) shows at once in
// the signature's offset; a move between zones of one offset gives the same
// times until the name is read again.
QByteArray systemZoneName()
{
    // Kept between calls and shared by all instances. A default QDeadlineTimer has already
    // expired, so the first call reads the zone.
    static QByteArray name;
    static QByteArray tz;
    static QDeadlineTimer fresh;
    const QByteArray tzNow = qgetenv("TZ");
    if (name.isEmpty() || fresh.hasExpired() || tzNow != tz) {
        name = QTimeZone::systemTimeZoneId();
        tz = tzNow;
        fresh.setRemainingTime(60'000);
    }
    return name;
}

QString defaultZoneSignature(const QDateTime &local)
{
    // For example "Europe/Berlin|3600" in winter and "Europe/Berlin|7200" in summer: the offset is
    // in seconds, so a change to summer time alters the signature and makes the schedule stale.
    return QString::fromUtf8(systemZoneName()) + u'|' + QString::number(local.offsetFromUtc());
}

QCoro::Task<PrayerDayMap> defaultFetchDay(QString city, QString country, QDate date)
{
    // The shared pointer lives in the coroutine's frame, so the repository outlasts the suspended
    // fetch.
    std::shared_ptr<PrayerTimesRepository> repository = sl.get<PrayerTimesRepository>();
    QCoro::Task<PrayerDayMap> fetching = repository->fetchDay(std::move(city), std::move(country), date);
    const PrayerDayMap day = co_await std::move(fetching);
    co_return day;
}

// Wraps the plain result in an optional to fit the dependency's type. It never yields nullopt
// itself: a failed reading arrives as an exception.
QCoro::Task<std::optional<HijriDateInfo>> defaultHijriDetails(QDate date, QString country)
{
    QCoro::Task<HijriDateInfo> reading = HijriCacheService::getHijriForDate(date, std::move(country));
    const HijriDateInfo info = co_await std::move(reading);
    co_return info;
}

} // namespace

TodayViewModel::TodayViewModel(QObject *parent) : TodayViewModel(Dependencies{}, parent) {}

// Each dependency left empty falls back to the real one. m_arming is built from m_alerts, m_clock
// and m_timers, and members are initialised in the order the class declares them, so those three
// must be declared before it.
TodayViewModel::TodayViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent),
      m_clock(dependencies.clock ? dependencies.clock : &SystemClock::instance()),
      m_timers(dependencies.timers ? dependencies.timers : &QtTimerDriver::instance()),
      m_zoneSignature(dependencies.zoneSignature ? std::move(dependencies.zoneSignature) : defaultZoneSignature),
      m_fetchDay(dependencies.fetchDay ? std::move(dependencies.fetchDay) : defaultFetchDay),
      m_hijriDetails(dependencies.hijriDetails ? std::move(dependencies.hijriDetails) : defaultHijriDetails),
      m_alerts(dependencies.alerts ? std::move(dependencies.alerts) : std::make_shared<DesktopTodayAlerts>()),
      m_arming(m_alerts, m_clock, m_timers)
{
    if (dependencies.hijriText) {
        m_hijriText = std::move(dependencies.hijriText);
    } else {
        // "14 Ramadan 1447" from the details.
        m_hijriText = [details = m_hijriDetails](QDate date, QString country) -> QCoro::Task<std::optional<QString>> {
            // The captured reader is called before the coroutine first suspends, and no capture is
            // used after that, so the closure may go away during the wait.
            QCoro::Task<std::optional<HijriDateInfo>> reading = details(date, std::move(country));
            const std::optional<HijriDateInfo> info = co_await std::move(reading);
            if (!info)
                co_return std::nullopt;
            const QString text = QStringLiteral("%1 %2 %3").arg(info->day).arg(info->monthName).arg(info->year);
            co_return text;
        };
    }
}

TodayViewModel::~TodayViewModel()
{
    // The timer's callback holds a plain this, so it must be cancelled before the object goes.
    // Raising the generation outdates any load still under way.
    m_disposed = true;
    ++m_generation;
    if (m_timer)
        m_timers->cancel(*m_timer);
    m_timer.reset();
}

// ---- derived values --------------------------------------------------------

bool TodayViewModel::isMorningAt(const QDateTime &now) const
{
    // Both ends are open: with sunrise at 06:10 and the second prayer at 12:15, neither instant
    // itself is morning. The size check keeps the index valid while no schedule is held.
    return m_sunrise && m_slots.size() >= 2 && now > *m_sunrise && now < m_slots[1].time;
}

bool TodayViewModel::isMorning() const { return isMorningAt(m_clock->now()); }

// Reads the passed flags that recompute last set and uses now for the morning test alone, so
// within recompute it has to run after the flags are updated. The last passed slot wins; in the
// morning, or before the first prayer of the day, there is no current prayer.
std::optional<QString> TodayViewModel::currentPrayerAt(const QDateTime &now) const
{
    if (isMorningAt(now))
        return std::nullopt;
    std::optional<QString> current;
    for (const PrayerSlot &slot : m_slots) {
        if (slot.passed)
            current = slot.name;
    }
    return current;
}

std::optional<QString> TodayViewModel::currentPrayer() const { return currentPrayerAt(m_clock->now()); }

QVariant TodayViewModel::hijriInfoValue() const
{
    if (!m_hijriInfo)
        return {};
    return QVariantMap{{"day", m_hijriInfo->day},
                       {"month", m_hijriInfo->month},
                       {"year", m_hijriInfo->year},
                       {"monthName", m_hijriInfo->monthName}};
}

// A prayer whose time is exactly now no longer counts as next. With now 23:30, Isha at 00:50 and
// the next Fajr at 00:40, the loop stops at Isha and Fajr is returned; the same fallback serves
// when every slot is behind.
std::pair<QString, QDateTime>
TodayViewModel::computeNext(const QList<PrayerSlot> &prayerSlots, const QDateTime &tomorrowFajr, const QDateTime &now)
{
    for (const PrayerSlot &slot : prayerSlots) {
        if (slot.time <= now)
            continue;
        // On the shortest nights the evening's Isha can come after the next
        // Fajr, which is then the nearer prayer.
        if (tomorrowFajr.isValid() && tomorrowFajr > now && tomorrowFajr < slot.time)
            break;
        return {slot.name, slot.time};
    }
    return {QStringLiteral("Fajr"), tomorrowFajr};
}

// ---- the clock -------------------------------------------------------------

void TodayViewModel::startClock()
{
    // Safe to repeat, as each load does: the timer and the application signal are each set up only
    // when missing.
    if (!m_timer)
        armTick(m_clock->nowMs());
    if (!m_observing) {
        m_observing = true;
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            connect(app, &QGuiApplication::applicationStateChanged, this,
                    &TodayViewModel::didChangeAppLifecycleState);
    }
}

// The countdown is whole seconds to a whole minute, so it turns over on each
// second of the clock, and the tick comes then.
void TodayViewModel::armTick(qint64 nowMs)
{
    // The timer fires once, so each tick arms the next. That happens before the tick's work, so an
    // exception there cannot stop the clock. One reading of the clock serves both the next delay
    // and the tick.
    m_timer = m_timers->start(untilNextSecond(nowMs), [this]() {
        m_timer.reset();
        if (m_disposed)
            return;
        const qint64 atMs = m_clock->nowMs();
        armTick(atMs);
        runGuarded(QStringLiteral("Today clock tick failed"),
                   [this, atMs]() { tick(QDateTime::fromMSecsSinceEpoch(atMs), atMs, false); });
    });
}

void TodayViewModel::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    // Coming back to the foreground retries a failed load at once, without the one-minute wait.
    if (state == Qt::ApplicationActive)
        tickNow(true);
}

// True after midnight while the held schedule's own day is still the one in force, because its
// last prayer falls past midnight. A schedule from any other day does not qualify, so one left
// over from a long sleep still counts as stale.
bool TodayViewModel::eveningRunsPastMidnight(const QDateTime &now) const
{
    if (!m_scheduleDay || m_slots.isEmpty())
        return false;
    const QDate inForce = prayer_day_times::dayInForce(now, m_slots.last().time);
    return inForce != now.toLocalTime().date() && inForce == *m_scheduleDay;
}

// A schedule is outdated when its day is over, when the zone or its offset changed, or when the
// next Fajr has come. The last matters if Isha falls after that Fajr: the evening would otherwise
// hold the old day in place. With no schedule nothing is stale, so a first load has to be asked
// for.
bool TodayViewModel::isStale(const QDateTime &now) const
{
    if (!m_scheduleDay)
        return false;
    if (now.toLocalTime().date() != *m_scheduleDay && !eveningRunsPastMidnight(now))
        return true;
    if (m_zoneSignature(now) != m_scheduleSignature)
        return true;
    return m_tomorrowFajr && now >= *m_tomorrowFajr;
}

bool TodayViewModel::retryAllowed(const QDateTime &now) const
{
    if (!m_lastAttempt)
        return true;
    // After an attempt at 12:00:00 the next is allowed from 12:01:00. A clock set back to 11:00
    // allows it immediately; otherwise the wait would last until the clock caught up.
    return now < *m_lastAttempt || m_lastAttempt->msecsTo(now) >= 60'000;
}

void TodayViewModel::tickNow(bool afterResume)
{
    const QDateTime now = m_clock->now();
    tick(now, now.toMSecsSinceEpoch(), afterResume);
}

// Every span of the tick is measured in milliseconds since the epoch (nowMs
// is now's): a local time is converted to them afresh each time it is asked.
void TodayViewModel::tick(const QDateTime &now, qint64 nowMs, bool afterResume)
{
    // A load ends with a tick of its own, so those skipped meanwhile are made up. Without a city
    // there is nothing to count until a later load finds one.
    if (m_disposed || m_loading || m_needsCity)
        return;
    // Skipped ticks do not reach this line, so a load that took 40 seconds also looks like a jump
    // of more than 30 and has the alerts armed again.
    const std::optional<qint64> previousMs = std::exchange(m_lastTickMs, nowMs);

    // The machine slept or the clock was set: armed alert timers measured the
    // wrong interval.
    if (previousMs && std::abs(nowMs - *previousMs) > 30'000 && hasSchedule())
        spawnGuarded(QStringLiteral("Could not reset prayer alerts after sleep"), refreshNotifications());

    // Checked before recompute, so a countdown is not worked out from a day that is over.
    if (isStale(now)) {
        load();
        return;
    }
    // A held schedule goes on counting even if the last reload failed; the retry below is only for
    // having none.
    if (hasSchedule()) {
        if (m_tomorrowFajr)
            recompute(*m_tomorrowFajr, now, nowMs);
    } else if (m_error && (afterResume || retryAllowed(now))) {
        load();
    }
}

// Updates the members first, then signals, then sends. Title, next prayer and scene each keep the
// signature of what was last sent, so an unchanged value is not sent again; a reset signature
// forces the next send.
void TodayViewModel::recompute(const QDateTime &tomorrowFajr, const QDateTime &now, qint64 nowMs)
{
    auto [name, time] = computeNext(m_slots, tomorrowFajr, now);
    // The morning moves the current prayer though no slot passed.
    const bool morning = isMorningAt(now);
    const bool nextMoved = name != m_nextName || time != m_nextTime;
    bool beyondCountdown = nextMoved || morning != m_morning;
    // The epoch value of m_nextTime is kept so that the local time need not be converted every
    // second. It has to be refreshed whenever the time moves, and loads and clears reset it.
    if (nextMoved || !m_nextTimeMs)
        m_nextTimeMs = time.toMSecsSinceEpoch();
    const std::chrono::milliseconds countdown(*m_nextTimeMs - nowMs);
    m_morning = morning;
    m_nextName = name;
    m_countdown = countdown;
    m_nextTime = time;
    for (PrayerSlot &slot : m_slots) {
        const bool passed = slot.time < now;
        beyondCountdown = beyondCountdown || slot.passed != passed;
        slot.passed = passed;
    }
    // Listeners of the rest hear nothing on a second that moved only the countdown.
    if (beyondCountdown)
        announceChange();
    emit countdownChanged();

    const QString displayName = PrayerUtils::getPrayerDisplayName(m_nextName, time);

    // The Windows build offers only two title formats; any other reads as a countdown.
    const MenubarTitleFormat format = MenubarChannel::format() == MenubarTitleFormat::time
                                          ? MenubarTitleFormat::time
                                          : MenubarTitleFormat::nameCountdown;
    // A countdown title moves with the countdown's whole minutes.
    const qint64 titleMinutes = std::chrono::duration_cast<std::chrono::minutes>(countdown).count();
    // The countdown title is rebuilt only when its whole minutes change: 5 min 59 s and 5 min 01 s
    // both give 5. The time format is rebuilt on each tick, and the signature below decides
    // whether it is sent.
    if (beyondCountdown || !m_lastTitleSignature || format != m_titleFormat ||
        format == MenubarTitleFormat::time || titleMinutes != m_titleMinutes) {
        m_titleFormat = format;
        m_titleMinutes = titleMinutes;
        const QString title = menubarTitle(format, displayName, time, countdown);
        const QString titleSignature = title + u'|' + kNone;
        if (titleSignature != m_lastTitleSignature) {
            m_lastTitleSignature = titleSignature;
            sendTitle(title);
        }
    }

    // The next prayer and its time move only with what lies beyond the countdown.
    if (beyondCountdown || !m_lastNextStamp) {
        const QString stamp = iso_date_time::write(time);
        if (stamp != m_lastNextStamp) {
            m_lastNextStamp = stamp;
            send({{key(display_map::kNextPrayerName), displayName}, {key(display_map::kNextPrayerTimeRaw), stamp}});
        }
    }

    // The scene moves only when a prayer passes or the morning begins or ends.
    if (!beyondCountdown && m_lastSceneSignature && morning == m_sceneMorning)
        return;
    m_sceneMorning = morning;
    const std::optional<QString> current = currentPrayerAt(now);
    std::optional<QDateTime> windowStart;
    if (current) {
        for (const PrayerSlot &slot : std::as_const(m_slots)) {
            if (slot.name == *current)
                windowStart = slot.time;
        }
    } else if (morning) {
        windowStart = m_sunrise;
    }
    // The morning takes the Dhuhr scene though no prayer is current, and its window starts at
    // sunrise. At 03:00, before a Fajr at 04:50, no slot has passed: the scene is Isha with no
    // current prayer and no window start, signature "Isha|-|-".
    const QString scene = morning ? QStringLiteral("Dhuhr") : current.value_or(QStringLiteral("Isha"));
    const QString windowText = windowStart ? iso_date_time::write(*windowStart) : QString();
    const QString sceneSignature =
        scene + u'|' + current.value_or(kNone) + u'|' + (windowStart ? windowText : kNone);
    if (sceneSignature != m_lastSceneSignature) {
        m_lastSceneSignature = sceneSignature;
        send({{key(display_map::kSkyScene), scene},
              {key(display_map::kCurrentPrayer), current.value_or(QString())},
              {key(display_map::kWindowStartTimeRaw), windowText}});
    }
}

void TodayViewModel::clearSchedule()
{
    // The city, the error and the loading state are left alone, since the load that calls this
    // manages them itself.
    m_arming.cancel();
    m_scheduleDay.reset();
    m_scheduleSignature.reset();
    m_tomorrowFajr.reset();
    m_tomorrowSunrise.reset();
    m_sunrise.reset();
    m_highLatitudeRule.clear();
    m_morning = false;
    m_nextTime.reset();
    m_nextTimeMs.reset();
    m_hijriInfo.reset();
    // The host is about to receive blanks, so the last sent values no longer describe what it
    // holds; without these resets an identical next value would be held back.
    m_lastNextStamp.reset();
    m_lastSceneSignature.reset();
    m_lastTitleSignature.reset();
    m_desktopPrayerTimes.clear();
    m_carriedTimes.clear();
    m_reminders.clear();
    m_slots.clear();
    m_nextName.clear();
    m_countdown = 0ms;

    sendTitle(QString());
    using namespace display_map;
    DisplayMap blank;
    for (std::string_view name : {kNextPrayerName, kNextPrayerTimeRaw, kHijriDate})
        blank.append({key(name), QString()});
    // The Hijri keys come from the same function that fills them in loadHijri, so the two need no
    // separate list.
    for (const auto &[hijriKey, value] : hijriWidgetData(std::nullopt, QDateTime()))
        blank.append({hijriKey, value});
    for (std::string_view name : {kSunriseTimeRaw, kCurrentPrayer, kWindowStartTimeRaw})
        blank.append({key(name), QString()});
    for (const PrayerKeys &prayer : display_map::kPrayers)
        blank.append({key(prayer.timeRaw), QString()});
    send(std::move(blank));
    announceChange();
}

void TodayViewModel::announceChange()
{
    // Raised before the signal, so a listener that reads the revision already sees the new one.
    ++m_revision;
    emit changed();
}

// ---- alerts ----------------------------------------------------------------

TodayAlertSchedule TodayViewModel::alertSchedule() const
{
    // Carried times join only this list, so an Isha left from the previous schedule keeps its
    // prayer alert while the day's own times and the reminders stay those of the new schedule.
    QList<WindowsPrayerAlert> prayers;
    for (const DesktopPrayerTime &time : m_carriedTimes + m_desktopPrayerTimes)
        prayers.append({time.name, time.time});
    return {m_desktopPrayerTimes, prayers, m_reminders, m_sunrise, m_tomorrowSunrise};
}

QCoro::Task<> TodayViewModel::refreshNotifications() { return m_arming.arm(alertSchedule()); }

// ---- sends -----------------------------------------------------------------

void TodayViewModel::send(DisplayMap map)
{
    // The clock never waits for the host; a missing or refusing host is
    // already swallowed by the channel.
    spawnGuarded(QStringLiteral("Could not send display data to the host"), WidgetDataChannel::save(std::move(map)));
}

void TodayViewModel::sendTitle(const QString &text)
{
    spawnGuarded(QStringLiteral("Could not send the tray title to the host"), MenubarChannel::updateTitle(text));
}

// ---- loading ---------------------------------------------------------------

void TodayViewModel::load()
{
    spawnGuarded(QStringLiteral("Could not load today's prayer times"), runLoad());
}

// Ends when its own load ends. If a newer load has taken over in the meantime, that one may still
// be running.
QCoro::Task<> TodayViewModel::loadAndWait()
{
    QCoro::Task<> loading = runLoad();
    co_await std::move(loading);
}

QCoro::Task<PrayerDayMap> TodayViewModel::fetchWithinLimit(QString city, QString country, QDate date)
{
    // A fetch that never answers would keep loading set, and every tick is
    // skipped while loading: the countdown, the title, the alerts and the
    // midnight reload would all freeze.
    QCoro::Task<PrayerDayMap> fetching = TodayDayReading::fetchWithinLimit(
        m_timers, kDayFetchLimit, [this, city = std::move(city), country = std::move(country), date]() {
            return m_fetchDay(city, country, date);
        });
    const PrayerDayMap day = co_await std::move(fetching);
    co_return day;
}

QCoro::Task<> TodayViewModel::runLoad()
{
    if (m_disposed)
        co_return;
    startClock();
    // From here on an earlier load is outdated and leaves the members alone when it resumes.
    const quint64 generation = ++m_generation;
    const QDateTime now = m_clock->now();
    const QString signature = m_zoneSignature(now);
    // What the alerts were armed for, for the times a new day leaves out.
    const QList<DesktopPrayerTime> armedTimes =
        m_scheduleSignature == signature ? m_carriedTimes + m_desktopPrayerTimes : QList<DesktopPrayerTime>();
    // Copied now, like the times above, because clearSchedule and the new schedule overwrite the
    // members they come from.
    const QString armedCity = m_city;
    const QString armedCountry = m_country;
    // The day held until now, whose evening isStale has already weighed.
    const std::optional<QDate> heldDay = m_scheduleSignature == signature ? m_scheduleDay : std::nullopt;
    // Set at the start and whatever the outcome, so the minute between retries runs from the
    // beginning of an attempt.
    m_lastAttempt = now;
    m_loading = true;
    m_error.reset();
    m_failure.reset();
    // A schedule that still holds stays on show during the reload; only an outdated one is blanked
    // first.
    if (isStale(now))
        clearSchedule();
    announceChange();

    // The coroutine can outlive the view model. After each wait self must be tested first, because
    // isCurrent is a member call.
    QPointer<TodayViewModel> self(this);
    // Declared outside the try so that the catch still knows the place the load was for.
    LoadFailure failure;
    try {
        Preferences &preferences = sharedPreferences();
        const QString city = preferences.getString(QStringLiteral("user_city")).value_or(QString());
        const QString country = preferences.getString(QStringLiteral("user_country")).value_or(QString());
        failure.city = city;
        failure.country = country;
        if (city.trimmed().isEmpty() || country.trimmed().isEmpty()) {
            m_needsCity = true;
            m_city.clear();
            m_country.clear();
            clearSchedule();
        } else {
            m_needsCity = false;
            // Has to come before the day is chosen: once another place's schedule is cleared, its
            // late Isha can no longer hold back the date.
            if (hasSchedule() && (m_city != city || m_country != country))
                clearSchedule();
            QDate today = eveningRunsPastMidnight(now) ? *m_scheduleDay : now.toLocalTime().date();

            QCoro::Task<PrayerDayMap> fetchingToday = fetchWithinLimit(city, country, today);
            PrayerDayMap todayMap = co_await std::move(fetchingToday);
            if (!self || !isCurrent(generation))
                co_return;
            std::optional<PrayerDayMap> tomorrowMap;
            // Before this morning's Fajr yesterday's Isha may still be ahead,
            // after midnight: then yesterday is the day. A schedule of this
            // place held for either day has already settled that; a start in
            // the small hours or another place has not.
            const QDate yesterday = today.addDays(-1);
            const bool settled = (heldDay == yesterday || heldDay == today) && armedCity == city && armedCountry == country;
            // For a start at 00:20 on 21 June nothing is held, so the 20th is fetched too. If its
            // Isha is at 00:40, the 20th is the day in force.
            if (today == now.toLocalTime().date() && !settled
                && now < parseDayTime(todayMap, QStringLiteral("fajr"))) {
                QCoro::Task<PrayerDayMap> fetchingYesterday = fetchWithinLimit(city, country, yesterday);
                PrayerDayMap yesterdayMap = co_await std::move(fetchingYesterday);
                if (!self || !isCurrent(generation))
                    co_return;
                const std::optional<QDateTime> yesterdayIsha = prayer_day_times::read(yesterdayMap, QStringLiteral("isha"));
                if (prayer_day_times::dayInForce(now, yesterdayIsha) == yesterday) {
                    // The map already fetched becomes tomorrow's and yesterday's takes its place,
                    // which saves a third fetch.
                    tomorrowMap = std::exchange(todayMap, std::move(yesterdayMap));
                    today = yesterday;
                }
            }
            if (!tomorrowMap) {
                QCoro::Task<PrayerDayMap> fetchingTomorrow = fetchWithinLimit(city, country, today.addDays(1));
                tomorrowMap = co_await std::move(fetchingTomorrow);
                if (!self || !isCurrent(generation))
                    co_return;
            }
            StartupTrace::mark("day read");

            // The fetches may have taken a while, so passed prayers and the countdown are judged
            // by a fresh reading, not by the time the load began.
            const QDateTime later = m_clock->now();
            if (!isSameLocalDay(later, now) || m_zoneSignature(later) != signature) {
                // Midnight or a zone change fell inside the load: the new
                // load owns the generation and ends the loading state.
                load();
                co_return;
            }

            // The schedule.
            QList<PrayerSlot> todaySlots;
            for (const display_map::PrayerKeys &prayer : display_map::kPrayers) {
                const QString name = key(prayer.name);
                const QDateTime time = parseDayTime(todayMap, name.toLower());
                todaySlots.append({name, time, time < later});
            }
            const std::optional<QDateTime> sunrise = parseSunrise(todayMap);
            const QDateTime tomorrowFajr = parseDayTime(*tomorrowMap, QStringLiteral("fajr"));
            QList<DesktopPrayerTime> tomorrowTimes;
            for (const display_map::PrayerKeys &prayer : display_map::kPrayers) {
                const QString name = key(prayer.name);
                tomorrowTimes.append({name, parseDayTime(*tomorrowMap, name.toLower())});
            }
            const std::optional<QDateTime> tomorrowSunrise = parseSunrise(*tomorrowMap);

            // Nothing is awaited from here until recompute, so the new schedule is stored and
            // counted in one go.
            m_city = city;
            m_country = country;
            m_slots = todaySlots;
            m_sunrise = sunrise;
            m_highLatitudeRule = ::highLatitudeRule(todayMap);
            m_tomorrowFajr = tomorrowFajr;
            m_scheduleDay = today;
            m_scheduleSignature = signature;
            m_lastNextStamp.reset();
            m_lastSceneSignature.reset();
            m_lastTitleSignature.reset();

            DisplayMap day{{key(display_map::kUserCity), m_city},
                           {key(display_map::kSunriseTimeRaw), sunrise ? iso_date_time::write(*sunrise) : QString()}};
            // The slots were appended in the order of kPrayers, so one index serves both.
            for (int i = 0; i < int(display_map::kPrayers.size()); ++i) {
                const display_map::PrayerKeys &prayer = display_map::kPrayers[std::size_t(i)];
                const PrayerSlot &slot = todaySlots[i];
                day.append({key(prayer.displayName), PrayerUtils::getPrayerDisplayName(slot.name, slot.time)});
                day.append({key(prayer.timeRaw), iso_date_time::write(slot.time)});
            }
            send(std::move(day));
            ++m_revision; // a new schedule, whatever the next prayer
            m_nextTimeMs.reset();
            recompute(tomorrowFajr, later, later.toMSecsSinceEpoch());
            // recompute emits signals, and a listener may have started another load or deleted
            // this object.
            if (!self || !isCurrent(generation))
                co_return;

            // The alerts of today and tomorrow.
            m_tomorrowSunrise = tomorrowSunrise;
            QList<DesktopPrayerTime> todayTimes;
            for (const PrayerSlot &slot : std::as_const(m_slots))
                todayTimes.append({slot.name, slot.time});
            // Yesterday was not necessarily fetched, so today's Maghrib time is put on yesterday's
            // date: 18:32 on the 15th gives 18:32 on the 14th. The index relies on Maghrib being
            // fourth in kPrayers.
            const QDateTime yesterdayMaghrib(today.addDays(-1), todaySlots[3].time.time());
            m_desktopPrayerTimes = todayTimes + tomorrowTimes;
            // A time of the replaced schedule still ahead and not in this one
            // keeps its alert: on the shortest nights far from the equator the
            // evening's Isha can fall even after the next Fajr, which brings
            // the new day.
            m_carriedTimes.clear();
            if (m_city == armedCity && m_country == armedCountry) {
                for (const DesktopPrayerTime &armed : armedTimes) {
                    // Say the old day had Isha at 00:50 and the next Fajr at 00:40. Fajr brings
                    // this load, 00:50 is still ahead and the new day's own Isha is a different
                    // time, so the old one is carried.
                    if (armed.time > later && !m_desktopPrayerTimes.contains(armed))
                        m_carriedTimes.append(armed);
                }
            }
            m_reminders.clear();
            if (m_alerts) {
                // Today's plan gets the neighbouring Maghrib and Fajr; tomorrow's gets none, as
                // the days on either side are not passed for it.
                m_reminders = m_alerts->planDay(todayTimes, sunrise, tomorrowFajr, yesterdayMaghrib) +
                              m_alerts->planDay(tomorrowTimes, tomorrowSunrise, std::nullopt, std::nullopt);
            }
            spawnGuarded(QStringLiteral("Could not schedule desktop prayer alerts"), refreshNotifications());

            // Comes last and catches its own failures, so a missing Hijri date does not mark the
            // prayer times as failed.
            QCoro::Task<> readingHijri = loadHijri(generation, later, m_country);
            co_await std::move(readingHijri);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && isCurrent(generation)) {
            m_error = describeException(error);
            // Exactly this country's days come from the online timetable.
            failure.kind = TodayDayReading::classifyFailure(error, failure.country == QStringLiteral("Sri Lanka"));
            m_failure = failure;
            // The schedule may have run out while the load was failing. One that still holds is
            // kept and shown beside the error.
            if (isStale(m_clock->now()))
                clearSchedule();
        }
    }
    // The loading flag must fall before the tick, which does nothing while it is set. Passing
    // false keeps a load that failed quickly from being retried straight away.
    if (self && isCurrent(generation)) {
        m_loading = false;
        announceChange();
        tickNow(false);
    }
}

// The text and the details are read separately, so a failure of the first does not cost the
// second.
QCoro::Task<> TodayViewModel::loadHijri(quint64 generation, QDateTime later, QString country)
{
    QPointer<TodayViewModel> self(this);
    try {
        QCoro::Task<std::optional<QString>> readingText = m_hijriText(later.date(), country);
        const std::optional<QString> text = co_await std::move(readingText);
        // The text belongs to the date of later; if midnight passed during the reading it would
        // name the wrong day, so it is dropped.
        if (self && isCurrent(generation) && text && isSameLocalDay(m_clock->now(), later))
            send({{key(display_map::kHijriDate), *text}});
    } catch (...) {
        debugPrint(QStringLiteral("Hijri date unavailable: ") + describeException(std::current_exception()));
    }
    if (!self)
        co_return;
    try {
        QCoro::Task<std::optional<HijriDateInfo>> readingDetails = m_hijriDetails(later.date(), country);
        const std::optional<HijriDateInfo> details = co_await std::move(readingDetails);
        if (self && isCurrent(generation) && details) {
            // No signal is needed here: runLoad announces the change once this returns.
            m_hijriInfo = details;
            send(hijriWidgetData(details, later));
        }
        StartupTrace::mark("Hijri");
    } catch (...) {
        debugPrint(QStringLiteral("Hijri details unavailable: ") + describeException(std::current_exception()));
    }
}

#include "moc_today_view_model.cpp"
