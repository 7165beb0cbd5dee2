#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// A button on a notification: the id that comes back when it is chosen, and
// its label.
struct NotificationAction {
    QString id;
    QString title;
    friend bool operator==(const NotificationAction &, const NotificationAction &) = default;
};

// A set of actions registered once under a name that entries refer to.
struct NotificationCategory {
    QString id;
    QList<NotificationAction> actions;
};

struct NotificationChannel {
    QString id;
    QString name;
    QString description;
};

// One entry of the plan, shown once at its moment.
struct LocalNotification {
    int id = 0;
    QString title;
    QString body;
    QDateTime at;
    QString channel;
    QString payload;
    QList<NotificationAction> actions;
    QString category;
    // A sound file to play instead of the channel's; empty for the default.
    QString sound;
    friend bool operator==(const LocalNotification &, const LocalNotification &) = default;
};

// What the user chose on a shown entry: an action id, or empty for a click
// on the body.
struct NotificationResponse {
    int id = 0;
    QString actionId;
    QString payload;
};

// Whether a notification started the application, and with what.
struct NotificationLaunchDetails {
    bool launchedByNotification = false;
    std::optional<NotificationResponse> response;
};

// The platform's local-notification service. Calls run on the UI thread and
// throw when the platform refuses them.
class LocalNotificationClient : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void initialize(const QList<NotificationCategory> &categories) = 0;
    // Does nothing for a channel that exists.
    virtual void createChannel(const NotificationChannel &channel) = 0;
    // Replaces a pending entry of the same id.
    virtual void schedule(const LocalNotification &notification) = 0;
    // Pending or shown.
    virtual void cancel(int id) = 0;
    // Every pending and shown entry of the application.
    virtual void cancelAll() = 0;
    // In moment order.
    virtual QList<LocalNotification> pending() const = 0;
    virtual NotificationLaunchDetails launchDetails() const = 0;

signals:
    // A choice made on a shown entry while the application runs.
    void responded(const NotificationResponse &response);
};

// The desktop has no local-notification service (its alerts are its own):
// every call succeeds and nothing is kept.
class InertNotificationClient : public LocalNotificationClient {
    Q_OBJECT
public:
    using LocalNotificationClient::LocalNotificationClient;

    void initialize(const QList<NotificationCategory> &) override {}
    void createChannel(const NotificationChannel &) override {}
    void schedule(const LocalNotification &) override {}
    void cancel(int) override {}
    void cancelAll() override {}
    QList<LocalNotification> pending() const override { return {}; }
    NotificationLaunchDetails launchDetails() const override { return {}; }
};
