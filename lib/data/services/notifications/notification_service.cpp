/*
 * Plans several days of local notifications from cached prayer times and withdraws them when a
 * prayer is marked. A planning call passes a throttle and a running check, initialises the client
 * if needed, cancels everything and rebuilds date by date, yesterday's leftovers first, follow-ups
 * and iqamah alerts last. Entries go through one scheduling method that creates the channel on
 * first use and picks the sound. Ids are computed from prayer, date and kind, so cancelling
 * recomputes them instead of keeping a list.
 */
#include "data/services/notifications/notification_service.h"

#include <QCoreApplication>
#include <QDir>

#include <array>

#include "data/repositories/iqamah_repository.h"
#include "data/repositories/notification_settings_repository.h"
#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/smart_reminder_repository.h"
#include "data/services/user_profile_service.h"
#include "data/services/widgets/widget_update_service.h"
#include "preferences/preferences.h"
#include "utils/app_formatters.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"
#include "utils/shared_stores.h"

namespace {

// Lower-case keys as the cached day maps hold them. Loops over this list leave out other cached
// times such as sunrise.
const std::array<QString, 5> kPrayerKeys{QStringLiteral("fajr"), QStringLiteral("dhuhr"), QStringLiteral("asr"),
                                         QStringLiteral("maghrib"), QStringLiteral("isha")};

bool isFriday(const QDateTime &time)
{
    return time.date().dayOfWeek() == Qt::Friday;
}

// For notification texts only. Lookups in the completion maps need the plain capitalised name,
// since "Jummah" is no key there.
QString displayName(const QString &key, const QDateTime &time)
{
    if (key == QLatin1String("dhuhr") && isFriday(time))
        return QStringLiteral("Jummah");
    return PrayerUtils::capitalized(key);
}

QString dayText(QDate date)
{
    return AppFormatters::date().format(date);
}

} // namespace

NotificationService::NotificationService() : NotificationService(Dependencies{}) {}

// Fills in the dependencies left empty, then hands them to the follow-ups. The smart reminders,
// the iqamah callback and the mark and widget callbacks get no default and may stay empty.
NotificationService::NotificationService(Dependencies dependencies) : m_deps(std::move(dependencies))
{
    // Has to come before the windows default, which dereferences the clock.
    if (!m_deps.clock)
        m_deps.clock = &SystemClock::instance();
    if (!m_deps.preferences)
        m_deps.preferences = []() -> Preferences & { return sharedPreferences(); };
    if (!m_deps.client)
        m_deps.client = std::make_shared<InertNotificationClient>();
    if (!m_deps.settings)
        m_deps.settings = std::make_shared<NotificationSettingsRepository>();
    if (!m_deps.windows)
        m_deps.windows = std::make_shared<PrayerWindowRepository>(nullptr, *m_deps.clock);
    if (!m_deps.completion)
        m_deps.completion = [](QDateTime day) { return WidgetUpdateService::getPrayerCompletionForDate(day); };
    if (!m_deps.streakTrackingEnabled)
        m_deps.streakTrackingEnabled = []() { return UserProfileService().isStreakTrackingEnabled(); };
    if (m_deps.defaultAzanSound.isEmpty())
        m_deps.defaultAzanSound =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/sounds/azan_short.wav"));
    // Built last because the plan copies the dependencies, so a default filled in later would not
    // reach it. The values are positional and must keep the order of the Plan fields. The lambdas
    // capture this service, which owns the follow-ups.
    m_followUps = std::make_unique<NotificationFollowUps>(NotificationFollowUps::Plan{
        m_deps.preferences,
        [this]() { return now(); },
        m_deps.client,
        m_deps.smartReminders,
        m_deps.windows,
        m_deps.markPrayer,
        m_deps.syncWidget,
        [this](QString body, int id, QString payload, QDateTime moment, QString title,
               QList<NotificationAction> actions, QString category) {
            // The plan's callback names no channel: follow-ups shown this way are fixed to the
            // alerts channel, so they carry no azan sound.
            return _scheduleSingleNotification(std::move(body), QString::fromLatin1(kAlertsChannel), id,
                                               std::move(payload), std::move(moment), std::move(title),
                                               std::move(actions), std::move(category));
        },
        [this](QString prayer, QDateTime date) { return cancelPrayerNotifications(std::move(prayer), std::move(date)); },
    });
}

NotificationService::~NotificationService() = default;

Preferences &NotificationService::preferences() const
{
    return m_deps.preferences();
}

QDateTime NotificationService::now() const
{
    // Local time matters because the calendar date taken from this value decides which cached day
    // counts as today.
    return m_deps.clock->now().toLocalTime();
}

int NotificationService::_getPrayerBaseId(const QString &prayer, QDate date)
{
    return notification_ids::prayerBase(prayer, date);
}

QCoro::Task<> NotificationService::cancelFollowUps(QString prayer)
{
    m_followUps->cancel(prayer);
    co_return;
}

// Looks the name up regardless of case and returns it capitalised, as the completion maps spell
// it; callers lower it again for the cached day. Fajr wraps round to Isha, which belongs to the
// evening before. An unknown name gives "Prayer".
QString NotificationService::_getPreviousPrayerName(const QString &prayer)
{
    static const QMap<QString, QString> previous{{QStringLiteral("dhuhr"), QStringLiteral("Fajr")},
                                                 {QStringLiteral("asr"), QStringLiteral("Dhuhr")},
                                                 {QStringLiteral("maghrib"), QStringLiteral("Asr")},
                                                 {QStringLiteral("isha"), QStringLiteral("Maghrib")},
                                                 {QStringLiteral("fajr"), QStringLiteral("Isha")}};
    return previous.value(prayer.toLower(), QStringLiteral("Prayer"));
}

// Runs once per service; later calls return at the flag. Planning calls it on demand, while iqamah
// alerts are refused until it has run.
QCoro::Task<> NotificationService::init()
{
    if (m_initialized) {
        CrashReporter::log(QStringLiteral("🔔 Notification service already initialised"));
        co_return;
    }
    const NotificationAction prayed{QString::fromLatin1(kPrayedAction), QStringLiteral("I've prayed")};
    const NotificationAction snooze{QString::fromLatin1(kSnoozeAction), QStringLiteral("Remind me in 10 min")};
    // The two categories differ by the snooze: a soft follow-up offers only the mark.
    m_deps.client->initialize({{QString::fromLatin1(kFollowUpCategory), {prayed, snooze}},
                               {QString::fromLatin1(kSoftFollowUpCategory), {prayed}}});
    m_deps.client->createChannel({QString::fromLatin1(kAlertsChannel), QStringLiteral("Prayer Alerts"),
                                  QStringLiteral("Warnings and Reminders (Silent/Beep)")});
    // Recorded by hand because the channel was created here directly; otherwise the first entry on
    // it would create it a second time.
    m_channels.insert(QString::fromLatin1(kAlertsChannel));
    QObject::connect(m_deps.client.get(), &LocalNotificationClient::responded, m_deps.client.get(),
                     [this](const NotificationResponse &response) {
                         spawnGuarded(QStringLiteral("notification response"), _onNotificationResponse(response));
                     });
    // Set before the launch response is handled, so an init call made while that runs returns at
    // once.
    m_initialized = true;
    CrashReporter::log(QStringLiteral("🔔 Notification service initialised"));
    spawnGuarded(QStringLiteral("launch notification check"), m_followUps->handleLaunchResponse());
}

// The force flag lifts only the throttle, not the check for a run in progress: two runs at once
// would cancel each other's entries. The throttle counts from the end of the last run that
// succeeded.
QCoro::Task<> NotificationService::schedulePrayers(bool force)
{
    if (!force && m_lastRun) {
        const qint64 seconds = m_lastRun->secsTo(m_deps.clock->now());
        if (seconds < kThrottleSeconds) {
            CrashReporter::log(QStringLiteral("⏭️ Skipping notification scheduling "
                                              "(throttled - last scheduled %1s ago)")
                                   .arg(seconds));
            co_return;
        }
    }
    if (m_running) {
        CrashReporter::log(QStringLiteral("⏭️ Skipping notification scheduling (a run is in progress)"));
        co_return;
    }
    QCoro::Task<> run = schedulePrayersForMultipleDays();
    co_await std::move(run);
}

// Rebuilds the whole plan from nothing, so entries for prayers since marked or switched off
// disappear without being tracked one by one.
QCoro::Task<> NotificationService::schedulePrayersForMultipleDays()
{
    if (!m_initialized) {
        QCoro::Task<> initialised = init();
        co_await std::move(initialised);
    }
    m_running = true;
    CrashReporter::log(QStringLiteral("🔔 Starting Multi-Day Prayer Scheduling (%1 days)...").arg(kPlanDays));
    try {
        // From here until the days are planned again no notification is pending. A failure further
        // down leaves the plan partly built.
        m_deps.client->cancelAll();
        const QString city = preferences().getString(QStringLiteral("user_city")).value_or(QStringLiteral("Colombo"));
        const QDateTime start = now();
        QCoro::Task<QMap<QString, bool>> todaysMarks = m_deps.completion(start);
        const QMap<QString, bool> completion = co_await std::move(todaysMarks);
        QSet<QString> followUpPrayers;
        // A failure here costs only the follow-up set: it stays empty, so the plain reminders are
        // planned for those prayers instead, and the run goes on.
        try {
            if (m_deps.smartReminders) {
                QCoro::Task<QStringList> asked = m_deps.smartReminders->prayersWithFollowUp();
                const QStringList prayers = co_await std::move(asked);
                followUpPrayers = QSet<QString>(prayers.begin(), prayers.end());
            }
        } catch (...) {
            CrashReporter::log(QStringLiteral("⚠️ Could not check smart reminders: ") + describeCurrentException());
        }

        // Yesterday's evening can run past midnight (an Isha after midnight on
        // short summer nights far from the equator): what of it is still
        // ahead keeps its alerts.
        const QDate yesterday = start.date().addDays(-1);
        QCoro::Task<QMap<QString, bool>> yesterdaysMarks = m_deps.completion(yesterday.startOfDay());
        const QMap<QString, bool> yesterdayCompletion = co_await std::move(yesterdaysMarks);
        QCoro::Task<int> evening = _scheduleForDate(yesterday, city, yesterdayCompletion, {}, {});
        int total = co_await std::move(evening);
        for (int i = 0; i < kPlanDays; ++i) {
            // Calendar dates: across a clock change 24-hour steps would take
            // one date twice and skip another.
            const QDate date = start.date().addDays(i);
            // Marks exist only for today, so later dates get an empty map. Tomorrow receives
            // today's marks as its previous day: an Isha marked this evening removes the midnight
            // warnings numbered under tomorrow's Fajr. Prayers with a follow-up lose their plain
            // reminder today and tomorrow only.
            QCoro::Task<int> day = _scheduleForDate(date, city, i == 0 ? completion : QMap<QString, bool>(),
                                                    i <= 1 ? followUpPrayers : QSet<QString>(),
                                                    i == 1 ? completion : QMap<QString, bool>());
            const int count = co_await std::move(day);
            total += count;
            if (count > 0)
                CrashReporter::log(
                    QStringLiteral("📅 Day %1: Scheduled %2 prayers for %3").arg(i + 1).arg(count).arg(dayText(date)));
            else
                CrashReporter::log(
                    QStringLiteral("⚠️ Day %1: No cached data for %2").arg(i + 1).arg(dayText(date)));
        }
        CrashReporter::log(QStringLiteral("✅ Multi-Day Scheduling Complete: %1 "
                                          "total prayer notifications scheduled")
                               .arg(total));

        // Has to come after the cancelling above, which removed earlier follow-ups as well. It
        // gets the same start moment as the days, so a run that crosses midnight keeps one idea of
        // today.
        QCoro::Task<> followUps = _scheduleFollowUps(start);

        co_await std::move(followUps);
        // Cancelling everything also took today's iqamah alerts, which only
        // the home screen's load would bring back.
        QCoro::Task<> iqamahRun = rescheduleIqamahAlerts(city, start);
        co_await std::move(iqamahRun);
        // Written only once everything succeeded, so a failed run does not throttle the next
        // attempt.
        m_lastRun = m_deps.clock->now();
        m_running = false;
    } catch (...) {
        // Without this reset a single failure would make every later call stop at the running
        // check. The exception still reaches the caller.
        m_running = false;
        throw;
    }
}

// Only the cache's own error becomes an empty result; other exceptions pass through and end the
// planning run.
std::optional<QMap<QString, QDateTime>> NotificationService::cachedDay(const QString &city, QDate date) const
{
    const QString key = PrayerDayCache::key(city, date);
    try {
        return PrayerDayCache(preferences()).readTimes(key);
    } catch (const PrayerDayCacheError &error) {
        // One damaged day must not silence the rest of the week at every run.
        CrashReporter::log(QStringLiteral("⚠️ Skipping unreadable cached day %1: %2")
                               .arg(key, QString::fromStdString(error.what())));
        return std::nullopt;
    }
}

// Plans up to four entries per prayer: the alert at its time, a reminder 20 minutes later and two
// warnings about the prayer before it. Those warnings are numbered under the later prayer, because
// its start is normally the earlier one's deadline. Moments already past are left out. Returns the
// number of entries scheduled, 0 without a cached day.
QCoro::Task<int> NotificationService::_scheduleForDate(QDate date, QString city, QMap<QString, bool> completion,
                                                       QSet<QString> followUpPrayers,
                                                       QMap<QString, bool> previousDayCompletion)
{
    const std::optional<QMap<QString, QDateTime>> day = cachedDay(city, date);
    if (!day) {
        CrashReporter::log(QStringLiteral("⚠️ No data found for date: ") + PrayerDayCache::key(city, date));
        co_return 0;
    }
    const QDateTime current = now();
    const bool streaks = m_deps.streakTrackingEnabled();
    bool reminderOn = true, warn30 = true, warn10 = true, midnightOn = true;
    // With streak tracking on, the reminder and all warnings stay on and these settings are not
    // read.
    if (!streaks) {
        reminderOn = co_await m_deps.settings->isSunnahReminderEnabled();
        warn30 = co_await m_deps.settings->isQadha30mWarningEnabled();
        warn10 = co_await m_deps.settings->isQadha10mWarningEnabled();
        midnightOn = co_await m_deps.settings->isMidnightWarningEnabled();
    }

    // Counts entries, not prayers: a day wholly ahead with everything on can reach 5 times 4, or
    // 20.
    int count = 0;
    for (const QString &key : kPrayerKeys) {
        if (!day->contains(key))
            continue;
        const QString sound = co_await m_deps.settings->getSoundSetting(key);
        // Off drops everything numbered under this prayer, not just the alert at its time.
        if (sound == QLatin1String("off")) {
            CrashReporter::log(QStringLiteral("🔕 Skipping %1 notifications (turned off by user)").arg(key));
            continue;
        }
        // This channel is for the alert alone; the reminder and the warnings name the alerts
        // channel themselves, so the azan never sounds for them.
        QString channel = QString::fromLatin1(kAlertsChannel);
        if (sound == QLatin1String("azan")) {
            QCoro::Task<QString> azanChannel = m_deps.settings->getAzanChannelId();
            channel = co_await std::move(azanChannel);
        }
        const QDateTime time = day->value(key);
        const int base = _getPrayerBaseId(key, date);
        // Three spellings are in play: the display name for texts, the capitalised name for the
        // completion and follow-up sets, and the lower-case key for cached times and payloads.
        const QString name = displayName(key, time);
        const QString capitalized = PrayerUtils::capitalized(key);
        const QString previousKey = _getPreviousPrayerName(key);
        const QString previous =
            previousKey == QLatin1String("Dhuhr") && isFriday(time) ? QStringLiteral("Jummah") : previousKey;

        if (time > current) {
            CrashReporter::log(QStringLiteral("✅ Scheduling Azan for %1 at %2 (channel: %3)")
                                   .arg(key, time.toString(Qt::ISODate), channel));
            QCoro::Task<> alertEntry =
                _scheduleSingleNotification(QStringLiteral("It is now time for %1 prayer").arg(name), channel,
                                            base + alert, key, time, QStringLiteral("Time for ") + name);
            co_await std::move(alertEntry);
            ++count;
        }
        // Checked apart from the alert: with Dhuhr at 12:15 and a run at 12:20, the alert is past
        // but the 12:35 reminder is still planned.
        const QDateTime reminderAt = time.addSecs(20 * 60);
        if (reminderOn && !completion.value(capitalized, false) && !followUpPrayers.contains(capitalized) &&
            reminderAt > current) {
            CrashReporter::log(
                QStringLiteral("✅ Scheduling Sunnah for %1 at %2").arg(key, reminderAt.toString(Qt::ISODate)));
            QCoro::Task<> reminderEntry = _scheduleSingleNotification(
                QStringLiteral("The best deed is prayer on time. Mark it done to "
                               "keep your streak!"),
                QString::fromLatin1(kAlertsChannel), base + reminder, key + QStringLiteral("_sunnah"), reminderAt,
                QStringLiteral("Have you prayed %1?").arg(name));
            co_await std::move(reminderEntry);
            ++count;
        }

        // The prayer a Qada warning is about began here; a warning before it
        // would urge a prayer whose time has not come.
        std::optional<QDateTime> previousStart;
        // Fajr is left out because this day's Isha falls in the coming evening; its Isha is taken
        // from the day before further down.
        if (key != QLatin1String("fajr") && day->contains(previousKey.toLower()))
            previousStart = day->value(previousKey.toLower());
        // The anchor is the moment the previous prayer's time runs out, by default the start of
        // this one. The label names that moment in the title, while the bodies name the prayer
        // still to be prayed.
        QDateTime anchor = time;
        QString label = name;
        QString body30 = QStringLiteral("Please pray %1 before it becomes Qada!").arg(previous);
        QString body10 = QStringLiteral("Don't miss %1! Only 10 minutes left.").arg(previous);
        // Fajr ends at sunrise, not at Dhuhr. With sunrise at 06:10 its warnings come at 05:40 and
        // 06:00, though their ids stay under Dhuhr. Without a cached sunrise the anchor remains
        // Dhuhr.
        if (key == QLatin1String("dhuhr") && day->contains(QStringLiteral("sunrise"))) {
            anchor = day->value(QStringLiteral("sunrise"));
            label = QStringLiteral("Sunrise");
        } else if (key == QLatin1String("fajr")) {
            // Islamic midnight needs the Maghrib of the evening before this Fajr. If that day is
            // not cached, this day's Maghrib clock time is set on the previous date: for a Fajr on
            // 10 March, 18:20 becomes 18:20 on 9 March, so it still precedes the Fajr.
            std::optional<QDateTime> maghrib;
            const std::optional<QMap<QString, QDateTime>> dayBefore = cachedDay(city, date.addDays(-1));
            if (dayBefore && dayBefore->contains(QStringLiteral("maghrib")))
                maghrib = dayBefore->value(QStringLiteral("maghrib"));
            else if (day->contains(QStringLiteral("maghrib")))
                maghrib = QDateTime(date.addDays(-1), day->value(QStringLiteral("maghrib")).time());
            // Without the day before there is no known start of Isha, and the warnings then have
            // no lower bound.
            if (dayBefore && dayBefore->contains(QStringLiteral("isha")))
                previousStart = dayBefore->value(QStringLiteral("isha"));
            const std::optional<QDateTime> midnight =
                maghrib ? m_deps.windows->calculateIslamicMidnight({.fajrTime = time, .maghribTime = *maghrib})
                        : std::nullopt;
            // If no midnight could be calculated, the anchor stays at Fajr and the general texts
            // about Isha becoming Qada are used.
            if (midnight) {
                anchor = *midnight;
                label = QStringLiteral("Islamic Midnight");
                body30 = QStringLiteral("Please pray Isha before Islamic midnight!");
                body10 = QStringLiteral("Pray Isha now - only 10 minutes left until Islamic midnight.");
                CrashReporter::log(QStringLiteral("🌙 Islamic Midnight for %1: %2")
                                       .arg(dayText(date.addDays(-1)), midnight->toString(Qt::ISODate)));
            }
        }
        bool previousDone = false;
        // The day's own marks come first. Tomorrow has none, so its Fajr falls back to the Isha
        // mark of the day before.
        if (completion.contains(previousKey))
            previousDone = completion.value(previousKey);
        else if (key == QLatin1String("fajr"))
            previousDone = previousDayCompletion.value(QStringLiteral("Isha"), false);

        const bool isFajr = key == QLatin1String("fajr");
        for (const int minutes : {30, 10}) {
            // Both warnings under Fajr follow the single midnight setting, not the 30 and 10
            // minute ones.
            const bool on = isFajr ? midnightOn : (minutes == 30 ? warn30 : warn10);
            // Asr at 15:30 gives Dhuhr warnings at 15:00 and 15:20. The lower bound matters on
            // short nights: with Isha at 23:50 and midnight at 00:10, the 23:40 warning is dropped
            // and the 00:00 one stays.
            const QDateTime at = anchor.addSecs(-60 * minutes);
            if (!on || previousDone || at <= current || (previousStart && at <= *previousStart))
                continue;
            // For Asr on 2025-03-09 the base 2025030930 becomes 2025030932 and 2025030933, the ids
            // that marking Dhuhr cancels.
            const int id = base + (minutes == 30 ? warning30 : warning10);
            const QString body = minutes == 30 ? body30 : body10;
            QCoro::Task<> scheduled = _scheduleSingleNotification(
                body, QString::fromLatin1(kAlertsChannel), id, key + QStringLiteral("_warning_%1").arg(minutes), at,
                QStringLiteral("Upcoming: %1 in %2m").arg(label).arg(minutes));
            co_await std::move(scheduled);
            ++count;
        }
    }
    co_return count;
}

// Gives an empty name for channels other than the azan's. A custom voice counts only when a file
// name is stored with it; otherwise the default clip is used.
QCoro::Task<QString> NotificationService::soundFor(QString channelId) const
{
    if (!channelId.startsWith(QLatin1String("channel_azan_v")))
        co_return QString();
    const QString voice = co_await m_deps.settings->getAzanVoice();
    const std::optional<QString> file = co_await m_deps.settings->getCustomAzanFilename();
    if (voice == QLatin1String("custom") && file && !file->isEmpty())
        co_return QDir(m_deps.settings->_customAzanDirectory()).filePath(*file);
    const QString clip = m_deps.defaultAzanSound;
    co_return clip;
}

QCoro::Task<> NotificationService::_scheduleSingleNotification(QString body, QString channelId, int id, QString payload,
                                                               QDateTime moment, QString title,
                                                               QList<NotificationAction> androidActions,
                                                               QString iosCategoryId)
{
    // Channels other than the alerts one are created when their first entry is scheduled, and the
    // set keeps that to once per service.
    if (!m_channels.contains(channelId)) {
        const bool azan = channelId.startsWith(QLatin1String("channel_azan_v"));
        m_deps.client->createChannel(
            {channelId, azan ? QStringLiteral("Azan Notifications") : QStringLiteral("Prayer Alerts"), {}});
        m_channels.insert(channelId);
    }
    LocalNotification entry;
    entry.id = id;
    entry.title = title;
    entry.body = body;
    entry.at = moment;
    entry.channel = channelId;
    entry.payload = payload;
    entry.actions = androidActions;
    entry.category = iosCategoryId;
    // Resolved while scheduling, so an entry carries the voice chosen at that time until it is
    // planned again.
    entry.sound = co_await soundFor(channelId);
    m_deps.client->schedule(entry);
    co_return;
}

// Does nothing before init has run or once the moment has come. The id takes the iqamah's local
// date and its own kind, so it does not collide with the prayer's other entries: Maghrib on
// 2025-03-09 gives 2025030945.
QCoro::Task<> NotificationService::scheduleIqamahNotification(QDateTime iqamahTime, QString displayName, QString prayer)
{
    if (!m_initialized || iqamahTime <= m_deps.clock->now())
        co_return;
    const QDateTime local = iqamahTime.toLocalTime();
    QCoro::Task<> iqamahEntry = _scheduleSingleNotification(
        QStringLiteral("Iqamah for %1 is starting now. Rush to the masjid!").arg(displayName),
        QString::fromLatin1(kIqamahChannel), _getPrayerBaseId(prayer, local.date()) + iqamah,
        QStringLiteral("iqamah_") + prayer, local, displayName + QStringLiteral(" Iqamah"));
    co_await std::move(iqamahEntry);
}

// Passes today's cached adhan times to the injected callback, which does the scheduling. Without a
// callback or a cached day nothing happens.
QCoro::Task<> NotificationService::rescheduleIqamahAlerts(QString city, QDateTime now)
{
    if (!m_deps.iqamahAlerts)
        co_return;
    const std::optional<QMap<QString, QDateTime>> today = cachedDay(city, now.date());
    if (!today)
        co_return;
    QList<IqamahAdhan> adhans;
    for (const QString &key : kPrayerKeys) {
        if (today->contains(key))
            adhans.append({PrayerUtils::capitalized(key), today->value(key)});
    }
    QCoro::Task<> alerts = m_deps.iqamahAlerts(adhans);
    co_await std::move(alerts);
}

// Works from recomputed ids alone, so the date given must be the prayer's own day, the one its
// entries were numbered with.
QCoro::Task<> NotificationService::cancelPrayerNotifications(QString prayer, QDateTime date)
{
    CrashReporter::log(QStringLiteral("🔕 Cancelling alerts for completed prayer: ") + prayer);
    const QDate day = date.toLocalTime().date();
    const int base = _getPrayerBaseId(prayer, day);
    for (int kind : {reminder, warning30, warning10})
        m_deps.client->cancel(base + kind);

    // The reverse of the previous-prayer lookup: the warnings about a prayer sit under the one
    // that follows it.
    static const QMap<QString, QString> next{{QStringLiteral("fajr"), QStringLiteral("dhuhr")},
                                             {QStringLiteral("dhuhr"), QStringLiteral("asr")},
                                             {QStringLiteral("asr"), QStringLiteral("maghrib")},
                                             {QStringLiteral("maghrib"), QStringLiteral("isha")},
                                             {QStringLiteral("isha"), QStringLiteral("fajr")}};
    const QString lower = prayer.toLower();
    if (next.contains(lower)) {
        const QString nextKey = next.value(lower);
        // The Fajr after an Isha is the next calendar date's.
        const QDate nextDay = lower == QLatin1String("isha") ? day.addDays(1) : day;
        CrashReporter::log(QStringLiteral("🔕 Smart Cancel: Removing Qada warnings attached to ") + nextKey);
        // Isha on 2025-03-09 leads to the Fajr base 2025031010, so 2025031012 and 2025031013 are
        // cancelled. The next prayer's own alert and reminder stay.
        const int nextBase = _getPrayerBaseId(nextKey, nextDay);
        m_deps.client->cancel(nextBase + warning30);
        m_deps.client->cancel(nextBase + warning10);
    }
    for (const LocalNotification &entry : m_deps.client->pending())
        CrashReporter::log(QStringLiteral("ID: %1 | Title: %2").arg(entry.id).arg(entry.title));
    co_return;
}

QCoro::Task<> NotificationService::requestExactAlarms()
{
    co_return;
}
