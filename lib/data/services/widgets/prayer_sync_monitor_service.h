#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "utils/clock.h"

class PrayerWidgetSyncService;
class StreakRepository;
class WidgetStorage;

// Replays the marks a user made on a phone home-screen widget while the
// application was closed: first the widget's last tick, then any difference
// between the widget's five marks and the application's. The five marks are
// compared only when the widget storage says they describe today
// ("prayer_marks_date"): flags written on an earlier day, or never dated,
// would otherwise undo today's marks; and only when they come from a record
// at least as new as the application's ("prayer_marks_as_of"): flags a
// background refresh computed just before the user's mark would undo it.
// Called each time the application returns to the foreground. Nothing
// reaches the caller; failures leave breadcrumbs. (On Windows the storage fails every call, so nothing changes.)
class PrayerSyncMonitorService {
public:
    PrayerSyncMonitorService(std::shared_ptr<WidgetStorage> storage, std::shared_ptr<PrayerWidgetSyncService> sync,
                             std::shared_ptr<StreakRepository> streaks, const Clock &clock = SystemClock::instance());

    QCoro::Task<> checkPendingSync();

private:
    QCoro::Task<> _checkForPrayerSync();
    QCoro::Task<> _syncFromNativeSharedPrefs();

    std::shared_ptr<WidgetStorage> m_storage;
    std::shared_ptr<PrayerWidgetSyncService> m_sync;
    std::shared_ptr<StreakRepository> m_streaks;
    const Clock &m_clock;
    // The tick imported last in this process ("Asr_1712345678"), so that a
    // tick whose clearing failed is not applied twice.
    std::optional<QString> m_lastTick;
};
