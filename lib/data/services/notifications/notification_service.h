#pragma once

#include <QDateTime>
#include <QString>

#include <QCoroTask>

// The phone edition's plan of local notifications. On Windows no platform
// service stands behind it; the desktop alerts live in their own service.
class NotificationService {
public:
    virtual ~NotificationService() = default;

    // Cancels the two follow-up notifications of the prayer for today and
    // yesterday and forgets its stored snoozes. Failures reach the caller.
    // Nothing is planned until the phone plan exists, so nothing to cancel.
    virtual QCoro::Task<> cancelFollowUps(QString prayer)
    {
        Q_UNUSED(prayer);
        co_return;
    }
    // Plans the prayer notifications of the coming days (again, when forced).
    virtual QCoro::Task<> schedulePrayers(bool force = false)
    {
        Q_UNUSED(force);
        co_return;
    }
    // Cancels what is planned for one prayer at its adhan time, once it has
    // been marked prayed.
    virtual QCoro::Task<> cancelPrayerNotifications(QString prayer, QDateTime date)
    {
        Q_UNUSED(prayer);
        Q_UNUSED(date);
        co_return;
    }
};
