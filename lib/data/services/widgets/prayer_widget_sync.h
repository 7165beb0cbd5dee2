#pragma once

#include <QDateTime>

#include <memory>

#include "data/services/widgets/prayer_widget_sync_service.h"
#include "utils/clock.h"

class Preferences;
class PrayerWindowRepository;
class StreakRepository;
class WidgetStorage;

// The widget sync over the streak repository and the widget storage.
//
// Besides the widget's own keys it writes "prayer_marks_date", the day key of
// the five "prayer_*_completed" flags, so the import of widget marks can tell
// today's flags from flags left over from an earlier day, and
// "prayer_marks_as_of", the time of the record they come from, so flags of
// an older record neither replace newer ones nor undo a newer mark; and
// whenever a widget mark is refused or fails, the widget's flag is set back
// to the application's actual state, so the next import does not replay it.
class PrayerWidgetSync : public PrayerWidgetSyncService {
public:
    // Null preferences means the process's store.
    PrayerWidgetSync(std::shared_ptr<WidgetStorage> storage, std::shared_ptr<StreakRepository> streaks,
                     std::shared_ptr<PrayerWindowRepository> windows, Preferences *preferences = nullptr,
                     const Clock &clock = SystemClock::instance());

    QCoro::Task<> syncToWidget() override;
    QCoro::Task<> syncPrayerCompletionFromWidget(QString prayer, bool completed) override;

    static bool _isSameDay(const QDateTime &a, const QDateTime &b);

private:
    QCoro::Task<> _refreshAppScreens();
    QCoro::Task<> _verifyStreakData();
    // The widget's flag of the prayer set to the record's; a failure is
    // logged, never passed on.
    QCoro::Task<> _restoreWidgetFlag(QString prayer);
    Preferences &preferences() const;

    std::shared_ptr<WidgetStorage> m_storage;
    std::shared_ptr<StreakRepository> m_streaks;
    std::shared_ptr<PrayerWindowRepository> m_windows;
    Preferences *m_preferences;
    const Clock &m_clock;
};
