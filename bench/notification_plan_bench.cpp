// Budget of one full run of the phone's notification plan: cancel all, seven
// cached days with every kind of entry, into the local service and its
// table, ≤ 20 ms of CPU (a forced run follows every tap on the notification
// settings).

#include "bench_application.h"
#include "data/repositories/notification_settings_repository.h"
#include "data/repositories/prayer_day_cache.h"
#include "data/services/notifications/local_scheduled_notifications.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/windows_alerts/dbus_toast_sink.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "task_wait.h"

#include <QDBusConnection>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Answers with an empty map whatever the date and never suspends, so the completion lookup adds
// almost nothing to the measured run.
QCoro::Task<QMap<QString, bool>> noMarks(QDateTime) { co_return QMap<QString, bool>(); }

// Members are built top to bottom and destroyed in reverse: the service goes before the clock and
// preferences it points to, and the database closes before its folder is removed. The service
// keeps the fixture's address, so a fixture must stay where it was built.
struct PlanFixture {
    PlanFixture()
    {
        ensureApplication();
        const QDate today = time.now().date();
        // Nine days, from yesterday to a week ahead: 13 to 21 March for the fixed clock.
        for (int i = -1; i < 8; ++i) {
            const QString date = today.addDays(i).toString(Qt::ISODate) + QLatin1Char('T');
            OrderedVariantMap day;
            day.insert("fajr", date + "05:02");
            day.insert("sunrise", date + "06:20");
            day.insert("dhuhr", date + "12:10");
            day.insert("asr", date + "15:05");
            day.insert("maghrib", date + "18:05");
            day.insert("isha", date + "19:30");
            PrayerDayCache(preferences).write(PrayerDayCache::key("Colombo", today.addDays(i)), day);
        }
        NotificationService::Dependencies deps;
        deps.clock = &time;
        deps.preferences = [this]() -> Preferences & { return preferences; };
        // No bus connection has the name "none", so the sink gets a disconnected one and no toast
        // reaches a desktop.
        deps.client = std::make_shared<LocalScheduledNotifications>(
            folder.path(), std::make_shared<DbusToastSink>(QDBusConnection(QStringLiteral("none"))), time, time);
        deps.settings = std::make_shared<NotificationSettingsRepository>(&preferences);
        deps.completion = noMarks;
        deps.streakTrackingEnabled = []() { return true; };
        service = std::make_unique<NotificationService>(std::move(deps));
    }

    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    // Half past midnight comes before the day's first time, 05:02, so all six of today's times are
    // still ahead.
    FakeTime time{QDateTime(QDate(2026, 3, 14), QTime(0, 30))};
    std::unique_ptr<NotificationService> service;
};

void BM_FullNotificationRun(benchmark::State &state)
{
    PlanFixture fixture;
    // The fixture is shared by the iterations, so later runs start with the entries the previous
    // one left.
    for (auto _ : state)
        runTask(fixture.service->schedulePrayersForMultipleDays());
    state.counters["entries"] = double(fixture.service->client().pending().size());
}
// Process CPU time also counts work done on other threads, which the default main-thread figure
// would miss.
BENCHMARK(BM_FullNotificationRun)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
