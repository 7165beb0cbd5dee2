/*
 * Keeps local notifications in memory instead of showing them. Scheduling and cancelling change a
 * plan keyed by id and also append to one call log, so a test can check both what remains planned
 * and the order in which it came about. The history of scheduled entries is separate and survives
 * every cancellation.
 */
#pragma once

#include <QList>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

#include "data/services/notifications/local_notification_client.h"

// A local-notification client that keeps its plan in memory and records
// every call in order ("schedule 2026031430", "cancel 2026031431",
// "cancelAll"); it refuses to schedule once `refuseSchedules` is set.
class RecordingNotificationClient : public LocalNotificationClient {
public:
    QList<NotificationCategory> categories;
    QStringList channels;
    QStringList calls;
    QMap<int, LocalNotification> plan;
    // Every entry ever scheduled, in order.
    QList<LocalNotification> scheduled;
    NotificationLaunchDetails launch;
    bool refuseSchedules = false;

    void initialize(const QList<NotificationCategory> &given) override { categories = given; }
    void createChannel(const NotificationChannel &channel) override { channels << channel.id; }
    void schedule(const LocalNotification &notification) override
    {
        // Thrown before anything is recorded, so a refused entry appears in neither the log, the
        // plan nor the history.
        if (refuseSchedules)
            throw std::runtime_error("the platform refused to schedule");
        calls << QStringLiteral("schedule %1").arg(notification.id);
        // An id already planned is replaced: scheduling 5 twice leaves one pending entry but two
        // in the history.
        plan.insert(notification.id, notification);
        scheduled << notification;
    }
    void cancel(int id) override
    {
        calls << QStringLiteral("cancel %1").arg(id);
        plan.remove(id);
    }
    void cancelAll() override
    {
        calls << QStringLiteral("cancelAll");
        plan.clear();
    }
    QList<LocalNotification> pending() const override
    {
        // The map yields entries in id order, and the stable sort keeps that order among entries
        // due at the same time.
        QList<LocalNotification> entries = plan.values();
        std::stable_sort(entries.begin(), entries.end(),
                         [](const LocalNotification &a, const LocalNotification &b) { return a.at < b.at; });
        return entries;
    }
    NotificationLaunchDetails launchDetails() const override { return launch; }

    void respond(const NotificationResponse &response) { emit responded(response); }
};
