#pragma once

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
};
