/*
 * Checks that a forced run started by a change on the settings screen keeps the iqamah alerts of
 * today that are still ahead. The planner and the iqamah repository call each other: the planner
 * hands over the adhans, the repository works out the alerts and passes each back to the planner,
 * and they end up among the local service's pending entries. The clock stands at 14:00 on 14 March
 * 2026.
 */
#include <QDBusConnection>

#include "../prayer_windows/iqamah_test_support.h"
#include "data/services/notifications/local_scheduled_notifications.h"
#include "data/services/windows_alerts/dbus_toast_sink.h"
#include "notification_plan_fixture.h"
#include "ui/features/notifications/view_models/file_picker.h"
#include "ui/features/notifications/view_models/notification_settings_model.h"

namespace {

// A run forced from the Notifications screen, with the real local service,
// the iqamah settings and the table the entries are kept in.
class ForcedRunIqamahTest : public NotificationPlanFixture {
public:
    IqamahBoxes boxes;
    std::shared_ptr<IqamahRepository> iqamah;
    std::shared_ptr<LocalScheduledNotifications> local;
    std::shared_ptr<NotificationService> planner;

    void SetUp() override
    {
        NotificationPlanFixture::SetUp();
        time.jump(std::chrono::milliseconds(time.now().msecsTo(QDateTime(QDate(2026, 3, 14), QTime(14, 0)))));
        cacheWeek(QDate(2026, 3, 14));
        // No bus: shown entries are printed.
        local = std::make_shared<LocalScheduledNotifications>(
            folder.path(), std::make_shared<DbusToastSink>(QDBusConnection(QStringLiteral("none"))), time, time);
        // The callback looks up planner when it is called, not here, where it is still null. That
        // breaks the circle between the two objects, but no alert may be scheduled until the end
        // of SetUp.
        iqamah = std::make_shared<IqamahRepository>(
            std::make_shared<IqamahLocalStorage>(), [this](QDateTime at, QString display, QString prayer) {
                return planner->scheduleIqamahNotification(at, display, prayer);
            });
        runTask(iqamah->saveConfig(IqamahConfig::defaults().copyWith({.enabled = true, .notificationEnabled = true})));

        NotificationService::Dependencies deps;
        deps.clock = &time;
        deps.preferences = [this]() -> Preferences & { return preferences; };
        deps.client = local;
        deps.settings = std::make_shared<NotificationSettingsRepository>(&preferences);
        deps.completion = [](QDateTime) { return answerDayMarks({}); };
        deps.streakTrackingEnabled = []() { return true; };
        // The other half of the circle: the planner's adhans go to the repository, which answers
        // through the callback above.
        deps.iqamahAlerts = [this](QList<IqamahAdhan> adhans) { return iqamah->scheduleIqamahNotifications(adhans); };
        planner = std::make_shared<NotificationService>(std::move(deps));
    }
};

TEST_F(ForcedRunIqamahTest, AForcedRunKeepsTodaysIqamahAlertsStillAhead)
{
    NotificationSettingsModel screen({std::make_shared<NotificationSettingsRepository>(&preferences),
                                      std::make_shared<ScreenFilePicker>(),
                                      [this]() { return planner->schedulePrayers(true); },
                                      [](QString, QString, QString) {}});
    // The setting belongs to one prayer, but saving it runs the screen's callback, which plans all
    // prayers anew. That is why Asr and Isha are checked too.
    runTask(screen.updateSetting("maghrib", "default"));

    QStringList iqamahPayloads;
    for (const LocalNotification &entry : local->pending()) {
        // The plan holds other entries as well, so the payload prefix picks out the alerts. Day
        // and time are added to tell today's from another day's.
        if (entry.payload.startsWith("iqamah_"))
            iqamahPayloads << entry.payload + " " + entry.at.toString("dd HH:mm");
    }
    // At 14:00 Fajr and Dhuhr are past, which leaves three. The total also rules out doubles and
    // alerts for other days.
    EXPECT_EQ(iqamahPayloads.size(), 3) << qPrintable(iqamahPayloads.join(", "));
    for (const char *prayer : {"Asr", "Maghrib", "Isha"})
        EXPECT_EQ(iqamahPayloads.filter(QString("iqamah_") + prayer + " 14 ").size(), 1) << prayer;
}

} // namespace
