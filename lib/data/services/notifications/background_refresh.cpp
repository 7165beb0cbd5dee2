/*
 * Runs one background pass over the prayer data: it starts the notification service, fills the day
 * cache, plans the notifications and rewrites the widget values. The order matters, because the
 * plan reads the days the prefetch has just cached. callbackDispatcher registers the task, and
 * each start opens a context of its own and hands it to run. A failed day, or a failure while the
 * widget values are worked out, is logged where it happens and the pass goes on; an exception that
 * reaches run ends the pass with false.
 */
#include "data/services/notifications/background_refresh.h"

#include <array>

#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/stored_place_calculation.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/phone/background_tasks.h"
#include "data/services/widgets/widget_storage.h"
#include "data/services/widgets/widget_update_service.h"
#include "domain/models/prayer_day_times.h"
#include "preferences/preferences.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/iso_date_time.h"
#include "utils/ordered_json.h"
#include "utils/prayer_utils.h"

namespace {

// Kept in the order of the day: nextPrayer takes the first time still ahead and stops there. The
// same words form the names of the widget preferences, so changing one changes what is stored.
const std::array<QString, 5> kKeys{QStringLiteral("fajr"), QStringLiteral("dhuhr"), QStringLiteral("asr"),
                                   QStringLiteral("maghrib"), QStringLiteral("isha")};
const std::array<QString, 7> kProviders{
    QStringLiteral("PrayerTimeWidgetProvider"),       QStringLiteral("PrayerTimeWidgetProviderC"),
    QStringLiteral("PrayerTimeWidgetProviderD"),      QStringLiteral("PrayerTimeWidgetProviderLarge"),
    QStringLiteral("PrayerTimeWidgetProviderLargeB"), QStringLiteral("LockWidgetSmallProvider"),
    QStringLiteral("LockWidgetLargeProvider")};

// Call it from inside a catch block only; elsewhere there is no current exception to describe.
QString refreshError() { return describeException(std::current_exception()); }

// A progress line: printed, since a task often runs with no one to read the
// crash log (a scheduler's log, the command line), and kept in the crash log.
void progress(const QString &line)
{
    debugPrint(line);
    CrashReporter::log(line);
}

std::optional<QDateTime> timeOf(const PrayerDayMap &day, const QString &key)
{
    return prayer_day_times::read(day, key);
}

} // namespace

namespace background_refresh {

QString clockText(const QDateTime &time)
{
    // Hour 0 becomes 12 and hours above 12 lose 12, while the minute is padded to two digits:
    // 00:05 gives "12:05 AM", 12:30 gives "12:30 PM" and 13:05 gives "1:05 PM".
    const int hour = time.time().hour();
    const int twelve = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    return QStringLiteral("%1:%2 %3")
        .arg(twelve)
        .arg(time.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<NextPrayer> nextPrayer(const QDateTime &now, const PrayerDayMap &today, const PrayerDayMap &tomorrow)
{
    std::optional<std::pair<QString, QDateTime>> next;
    for (const QString &key : kKeys) {
        const std::optional<QDateTime> time = timeOf(today, key);
        // The comparison is strict, so a prayer whose time is exactly now counts as begun and the
        // next one is taken. A key without a time is passed over.
        if (time && *time > now) {
            next = {PrayerUtils::capitalized(key), *time};
            break;
        }
    }
    // Reached with nothing found once today's last prayer has begun, or when today's times are
    // missing.
    if (!next) {
        if (const std::optional<QDateTime> fajr = timeOf(tomorrow, QStringLiteral("fajr")))
            next = {QStringLiteral("Fajr"), *fajr};
    }
    if (!next)
        return std::nullopt;
    // Seconds are cut off, not rounded: 5 h 12 min 40 s is 18760 seconds, which gives 312 minutes
    // and then "in 5h 12m".
    const qint64 minutes = now.secsTo(next->second) / 60;
    return NextPrayer{next->first, clockText(next->second), next->second.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                      QStringLiteral("in %1h %2m").arg(minutes / 60).arg(minutes % 60)};
}

// The parameters are taken by value so that they live in the coroutine across its waits. The
// shared pointers keep the two services alive, but the preferences and the clock are plain
// pointers and must outlive the run.
QCoro::Task<bool> run(QString taskName, BackgroundRefreshContext context)
{
    // The clock is used before the try block begins, so the context must always carry one.
    progress(QStringLiteral("🔄 [BackgroundTask] Task started: %1 at %2")
                           .arg(taskName, context.clock->now().toString(Qt::ISODate)));
    try {
        // Widget storage is not demanded here, since the notifications can be planned without it;
        // the redraw step checks for it.
        if (!context.preferences || !context.notifications)
            throw std::runtime_error("the background services are not available");
        QCoro::Task<> init = context.notifications->init();
        co_await std::move(init);
        // Must finish before the planning below, which takes its times from the cached days.
        QCoro::Task<> prefetch = _prefetchPrayerDataForWeek(context);
        co_await std::move(prefetch);
        QCoro::Task<> plan = context.notifications->schedulePrayersForMultipleDays();
        co_await std::move(plan);
        QCoro::Task<> widgets = _updateWidgetData(context);
        co_await std::move(widgets);
    } catch (...) {
        progress(QStringLiteral("❌ [BackgroundTask] Error: ") + refreshError());
        progress(QStringLiteral("❌ [BackgroundTask] StackTrace: (not kept)"));
        co_return false;
    }
    progress(QStringLiteral("✅ [BackgroundTask] Task finished: ") + taskName);
    co_return true;
}

QCoro::Task<> _prefetchPrayerDataForWeek(BackgroundRefreshContext context)
{
    Preferences &preferences = *context.preferences;
    // With no stored place the country falls back to Sri Lanka, so missing days are then only
    // logged and nothing is calculated.
    const QString city = preferences.getString(QStringLiteral("user_city")).value_or(QStringLiteral("Colombo"));
    const QString country = preferences.getString(QStringLiteral("user_country")).value_or(QStringLiteral("Sri Lanka"));
    progress(QStringLiteral("📦 [BackgroundTask] Pre-fetching prayer data for %1, %2").arg(city, country));
    // Calendar days: the plan reads the cache by date.
    const QDate today = context.clock->now().toLocalTime().date();
    // Day 0 is today, and the range is the notification plan's own length, so the cache covers the
    // days the plan will ask for.
    for (int i = 0; i < NotificationService::kPlanDays; ++i) {
        const QString key = PrayerDayCache::key(city, today.addDays(i));
        // Only the presence of an entry counts. A cached day is left as it is and its content is
        // not examined.
        if (preferences.getString(key)) {
            progress(QStringLiteral("📦 [BackgroundTask] Day %1 already cached: %2").arg(i).arg(key));
            continue;
        }
        // Skipped before any calculation, so a calculated time cannot take the place of the
        // backend's in the cache.
        if (country == QLatin1String("Sri Lanka")) {
            progress(
                QStringLiteral("⚠️ [BackgroundTask] Sri Lanka data for day %1 not cached: %2").arg(i).arg(key));
            continue;
        }
        // The try block sits inside the loop so that a day that fails leaves the later days their
        // turn.
        try {
            // Read only once a day turns out to be missing; a fully cached week never gets here.
            const std::optional<StoredPlaceCalculation> calculation = StoredPlaceCalculation::read(preferences);
            if (!calculation) {
                progress(
                    QStringLiteral("⚠️ [BackgroundTask] No coordinates cached, attempting geocoding for ") + city);
                progress(QStringLiteral("❌ [BackgroundTask] Geocoding failed: no coordinates for %1, %2")
                                       .arg(city, country));
                continue;
            }
            // The user's method and Asr school, as the day source would
            // compute it: this cache is what every screen reads.
            if (!PrayerDayCache(preferences).write(key, calculation->day(city, today.addDays(i))))
                throw std::runtime_error("the day could not be stored");
            progress(QStringLiteral("✅ [BackgroundTask] Calculated and cached day %1: %2").arg(i).arg(key));
        } catch (...) {
            progress(QStringLiteral("❌ [BackgroundTask] Failed to calculate day %1: %2").arg(i).arg(refreshError()));
        }
    }
    // Nothing in this function waits, so this statement is what makes it a coroutine; without it
    // the function would have to return a task itself.
    co_return;
}

// Saves the values first and asks for the redraws last, so the widgets are redrawn from the new
// data. The inner try blocks keep a failed lookahead or redraw from undoing or stopping the other
// parts.
QCoro::Task<> _updateWidgetData(BackgroundRefreshContext context)
{
    Preferences &preferences = *context.preferences;
    try {
        const std::optional<StoredPlaceCalculation> calculation = StoredPlaceCalculation::read(preferences);
        if (!calculation) {
            progress(QStringLiteral("⚠️ [BackgroundTask] No coordinates cached; widget data not updated"));
            co_return;
        }
        const std::optional<QString> city = preferences.getString(QStringLiteral("user_city"));
        // Taken once, so both dates, the lookahead and the countdown refer to the same moment even
        // if midnight passes during a wait.
        const QDateTime now = context.clock->now().toLocalTime();
        const PrayerDayMap today = calculation->day(city, now.date());
        const PrayerDayMap tomorrow = calculation->day(city, now.date().addDays(1));
        // Fajr, for example, goes to prayer_time_fajr_millis and prayer_time_tomorrow_fajr_millis,
        // as milliseconds since the epoch. A time that is missing writes nothing, so the value of
        // an earlier run stays in place.
        for (const QString &key : kKeys) {
            if (const std::optional<QDateTime> time = timeOf(today, key))
                preferences.setInt(QStringLiteral("prayer_time_%1_millis").arg(key), time->toMSecsSinceEpoch());
            if (const std::optional<QDateTime> time = timeOf(tomorrow, key))
                preferences.setInt(QStringLiteral("prayer_time_tomorrow_%1_millis").arg(key), time->toMSecsSinceEpoch());
        }
        // Caught separately, so the next prayer is still stored and the widgets are still redrawn
        // when the lookahead cannot be written.
        try {
            QCoro::Task<> lookahead = WidgetUpdateService::writePrayerTimesLookahead(now, preferences, context.storage);
            co_await std::move(lookahead);
        } catch (...) {
            progress(QStringLiteral("⚠️ [BackgroundTask] Lookahead write failed: ") + refreshError());
        }

        // The four texts are written together or not at all; without a next prayer the earlier
        // ones remain.
        if (const std::optional<NextPrayer> next = nextPrayer(now, today, tomorrow)) {
            preferences.setString(QStringLiteral("next_prayer_name"), next->name);
            preferences.setString(QStringLiteral("next_prayer_time"), next->time);
            preferences.setString(QStringLiteral("next_prayer_time_raw"), next->raw);
            preferences.setString(QStringLiteral("countdown_text"), next->countdown);
        }

        try {
            if (!context.storage)
                throw std::runtime_error("no widget storage");
            // The redraws are requested one after another, and an exception from one ends the loop
            // for those behind it.
            for (const QString &provider : kProviders) {
                QCoro::Task<> redraw = context.storage->requestRedraw(provider);
                co_await std::move(redraw);
            }
        } catch (...) {
            progress(QStringLiteral("⚠️ [BackgroundTask] Widget redraw failed (data was saved): ") +
                               refreshError());
        }
    } catch (...) {
        progress(QStringLiteral("❌ [BackgroundTask] Widget data update failed: ") + refreshError());
    }
}

} // namespace background_refresh

void callbackDispatcher(BackgroundTasks &tasks, std::function<BackgroundRefreshContext()> open)
{
    // `open` moves into the handler and is called at every start, not at registration, so each run
    // gets newly opened services. It is used before the first wait, which matters because a
    // lambda's captures live in the lambda and not in the coroutine.
    tasks.registerTask(QString::fromLatin1(kBackgroundRefreshTask),
                       [open = std::move(open)](std::optional<QString>) -> QCoro::Task<bool> {
                           BackgroundRefreshContext context;
                           try {
                               // The context is opened outside run, so an exception from `open`
                               // needs its own catch to be logged and to count as a failed run.
                               context = open();
                           } catch (...) {
                               progress(QStringLiteral("❌ [BackgroundTask] Error: ") + refreshError());
                               co_return false;
                           }
                           QCoro::Task<bool> refresh =
                               background_refresh::run(QString::fromLatin1(kBackgroundRefreshTask), context);
                           const bool done = co_await std::move(refresh);
                           co_return done;
                       });
}
