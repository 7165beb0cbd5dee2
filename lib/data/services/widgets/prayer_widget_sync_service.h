#pragma once

#include <QString>

#include <QCoroTask>

// Applies a mark made on a phone home-screen widget to the application's own
// record (marking or unmarking through the streak repository, within the
// window rules) and writes the result back to the widget. The home-screen
// widgets provide it; nothing reaches the caller.
class PrayerWidgetSyncService {
public:
    virtual ~PrayerWidgetSyncService() = default;
    virtual QCoro::Task<> syncPrayerCompletionFromWidget(QString prayer, bool completed) = 0;
};
