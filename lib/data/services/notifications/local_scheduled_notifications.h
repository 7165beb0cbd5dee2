#pragma once

#include <QHash>
#include <QString>

#include <memory>

#include "data/services/notifications/local_notification_client.h"
#include "utils/clock.h"
#include "utils/timer_driver.h"

class DbusToastSink;
class SqliteDatabase;

// The phone's local-notification service as this machine provides it: each
// entry waits on a timer of the application and shows as a desktop
// notification at its moment. Pending entries live in a table of the data
// folder, so a restart arms them again; one whose moment passed while
// nothing ran is dropped, never shown late. A desktop notification server
// cannot start the application, so there are no launch details: a choice
// made on a shown entry is reported at once.
class LocalScheduledNotifications : public LocalNotificationClient {
    Q_OBJECT
public:
    static constexpr const char *kFileName = "local_notifications.sqlite";

    // Throws SqliteError when the table cannot be opened.
    LocalScheduledNotifications(const QString &folder, std::shared_ptr<DbusToastSink> sink, const Clock &clock,
                                TimerDriver &timers);
    ~LocalScheduledNotifications() override;

    void initialize(const QList<NotificationCategory> &categories) override;
    void createChannel(const NotificationChannel &channel) override;
    void schedule(const LocalNotification &notification) override;
    void cancel(int id) override;
    void cancelAll() override;
    QList<LocalNotification> pending() const override;
    NotificationLaunchDetails launchDetails() const override { return {}; }

private:
    void arm(const LocalNotification &notification);
    void fire(int id);
    void remove(int id);
    void onAction(uint shownId, const QString &actionKey);

    std::unique_ptr<SqliteDatabase> m_db;
    std::shared_ptr<DbusToastSink> m_sink;
    const Clock &m_clock;
    TimerDriver &m_timers;
    QHash<int, TimerDriver::TimerId> m_armed;
    // Shown entries: the server's id to ours and its payload.
    struct Shown {
        int id = 0;
        QString payload;
    };
    QHash<uint, Shown> m_shown;
};
