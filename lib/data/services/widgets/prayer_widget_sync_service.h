#pragma once

#include <QString>

#include <QCoroTask>

// Keeps the phone's home-screen widgets and the application's prayer marks in
// step: pushes the streak and today's marks to the widget storage, and applies
// a mark made on a widget to the application's own record (marking or
// unmarking through the streak repository, within the window rules). Nothing
// reaches the caller.
class PrayerWidgetSyncService {
public:
    virtual ~PrayerWidgetSyncService() = default;
    virtual QCoro::Task<> syncToWidget() = 0;
    virtual QCoro::Task<> syncPrayerCompletionFromWidget(QString prayer, bool completed) = 0;
};
