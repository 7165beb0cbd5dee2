/*
 * Builds the setting in which a real NotificationService is tested: its settings, prayer times and
 * reminders go through a SQLite store in a temporary folder, while the clock, the notification
 * client and the busy times are fakes. A test caches prayer days, sets the public fields, then
 * runs the service and reads what reached the client. The service's callbacks read those fields
 * when they are called, so a test may change them after SetUp. Callback events and client calls
 * share one list, which lets a test compare their order.
 */
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "../prayer/scoped_time_zone.h"
#include "../theme/recording_crash_backend.h"
#include "data/repositories/iqamah_repository.h"
#include "data/repositories/notification_settings_repository.h"
#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/smart_reminder_repository.h"
#include "data/services/notifications/notification_service.h"
#include "fake_busy_time_source.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "qt_printers.h"
#include "recording_notification_client.h"
#include "task_wait.h"
#include "utils/ordered_json.h"

// Takes the map by value because a coroutine keeps its parameters in its own frame; a reference
// could outlive the temporary that the callers pass.
inline QCoro::Task<QMap<QString, bool>> answerDayMarks(QMap<QString, bool> marks)
{
    co_return marks;
}
inline QCoro::Task<bool> answerNoRestDay(QDateTime)
{
    co_return false;
}

// The plan over a private store, a recording client and a clock the test
// moves, in London.
class NotificationPlanFixture : public testing::Test {
public:
    // Members are built in this order and destroyed in reverse. The zone has to be set before the
    // clock below builds its local QDateTime, and the folder has to exist before the database
    // opens in it and outlast it.
    ScopedTimeZone zone{"Europe/London"};
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    // A Friday at 22:00: the usual Friday times are past and all of Saturday's are ahead, as are
    // Fajr's warnings, which fall late on Friday evening.
    FakeTime time{QDateTime(QDate(2026, 3, 13), QTime(22, 0))};
    std::shared_ptr<RecordingNotificationClient> client = std::make_shared<RecordingNotificationClient>();
    std::shared_ptr<FakeBusyTimeSource> busy = std::make_shared<FakeBusyTimeSource>();
    BreadcrumbCapture breadcrumbs;
    // Marks by day; a day not listed has none.
    QMap<QDate, QMap<QString, bool>> marks;
    bool streakTracking = true;
    QStringList events;
    bool refuseMark = false;
    QList<IqamahAdhan> iqamahAsked;
    // Declared last so that it is destroyed first, while the fields its callbacks use still exist.
    std::unique_ptr<NotificationService> service;

    void SetUp() override { service = makeService(); }

    std::unique_ptr<NotificationService> makeService()
    {
        NotificationService::Dependencies deps;
        deps.clock = &time;
        // The return type is spelled out because a lambda would otherwise deduce a plain value and
        // try to copy the store.
        deps.preferences = [this]() -> Preferences & { return preferences; };
        deps.client = client;
        deps.settings = std::make_shared<NotificationSettingsRepository>(&preferences);
        deps.windows = std::make_shared<PrayerWindowRepository>(&preferences, time);
        deps.smartReminders = std::make_shared<SmartReminderRepository>(
            busy, answerNoRestDay, [this](QDateTime day) { return answerDayMarks(marks.value(day.date())); },
            &preferences);
        // The moment is turned into London time before its date is taken: 23:30 UTC on 1 July is
        // already 2 July there.
        deps.completion = [this](QDateTime day) { return answerDayMarks(marks.value(day.toLocalTime().date())); };
        deps.streakTrackingEnabled = [this]() { return streakTracking; };
        deps.markPrayer = [this](QString prayer) { return record(QStringLiteral("mark ") + prayer, refuseMark); };
        deps.syncWidget = [this]() { return record(QStringLiteral("sync"), false); };
        deps.iqamahAlerts = [this](QList<IqamahAdhan> adhans) {
            iqamahAsked = adhans;
            return record(QStringLiteral("iqamah"), false);
        };
        deps.defaultAzanSound = QStringLiteral("/assets/azan_short.wav");
        return std::make_unique<NotificationService>(std::move(deps));
    }

    // Notes the event before it throws, so a refused mark still shows up in both lists.
    QCoro::Task<> record(QString event, bool refuse)
    {
        events << event;
        client->calls << event;
        if (refuse)
            throw std::runtime_error("outside the window");
        co_return;
    }

    // A cached day: the six times as "HH:mm" on its date; an empty time is left
    // out.
    void cacheDay(QDate date, const QStringList &times, const QString &city = QStringLiteral("Colombo"))
    {
        static const QStringList keys{"fajr", "sunrise", "dhuhr", "asr", "maghrib", "isha"};
        OrderedVariantMap day;
        for (int i = 0; i < keys.size(); ++i) {
            // Gives local times without an offset, such as "2026-03-14T05:02". A list shorter than
            // six counts as ending in empty times, since value() returns an empty string past the
            // end.
            if (!times.value(i).isEmpty())
                day.insert(keys[i], date.toString(Qt::ISODate) + QLatin1Char('T') + times.value(i));
        }
        PrayerDayCache(preferences).write(PrayerDayCache::key(city, date), day);
    }
    void cacheUsualDay(QDate date) { cacheDay(date, {"05:02", "06:20", "12:10", "15:05", "18:05", "19:30"}); }
    void cacheWeek(QDate from)
    {
        // Nine days, from the day before to seven days after. The day before supplies the Maghrib
        // from which the first Fajr's Islamic midnight is worked out.
        for (int i = -1; i < 8; ++i)
            cacheUsualDay(from.addDays(i));
    }

    int scheduleDay(QDate date, QMap<QString, bool> completion = {}, QSet<QString> followUps = {},
                    QMap<QString, bool> previous = {})
    {
        return runTask(service->_scheduleForDate(date, QStringLiteral("Colombo"), completion, followUps, previous));
    }

    // "id when title | body | channel | payload" of every entry scheduled.
    QStringList scheduledRows() const
    {
        // The last five values go into one arg() call, which replaces them in a single pass, so a
        // percent sign in a title or body can't be taken for a placeholder.
        QStringList rows;
        for (const LocalNotification &entry : client->scheduled)
            rows << QStringLiteral("%1 %2 %3 | %4 | %5 | %6")
                        .arg(entry.id)
                        .arg(entry.at.toString(QStringLiteral("MM-dd HH:mm:ss")), entry.title, entry.body,
                             entry.channel, entry.payload);
        return rows;
    }
    QList<int> plannedIds() const { return client->plan.keys(); }
    bool logged(const QString &line) const { return breadcrumbs.breadcrumbs().contains(line); }
};
