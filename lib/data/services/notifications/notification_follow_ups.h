#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "data/services/notifications/local_notification_client.h"

class Preferences;
class PrayerWindowRepository;
class SmartReminderRepository;

// The follow-ups of the notification plan: the smart reminders' "Have you
// prayed?" notifications with their two actions, the snoozes the user asks
// for (kept in the preferences, so a later plan arms them again), and what
// the actions do.
class NotificationFollowUps {
public:
    static constexpr const char *kSnoozesKey = "smart_reminder_snoozes";
    static constexpr const char *kPrayedAction = "followup_prayed";
    static constexpr const char *kSnoozeAction = "followup_snooze";
    static constexpr const char *kFollowUpCategory = "follow_up_category";
    static constexpr const char *kSoftFollowUpCategory = "follow_up_soft_category";

    // What the follow-ups use of the plan they are part of.
    struct Plan {
        std::function<Preferences &()> preferences;
        // Local time.
        std::function<QDateTime()> now;
        std::shared_ptr<LocalNotificationClient> client;
        // None: no follow-ups, and no snoozes kept.
        std::shared_ptr<SmartReminderRepository> smartReminders;
        std::shared_ptr<PrayerWindowRepository> windows;
        std::function<QCoro::Task<>(QString)> markPrayer;
        std::function<QCoro::Task<>()> syncWidget;
        // One notification on the alerts channel: body, id, payload, moment,
        // title, the actions and the category that carries them.
        std::function<QCoro::Task<>(QString, int, QString, QDateTime, QString, QList<NotificationAction>, QString)>
            show;
        // After "I've prayed": the prayer's reminder and warnings of the day.
        std::function<QCoro::Task<>(QString, QDateTime)> cancelPrayer;
    };

    explicit NotificationFollowUps(Plan plan);

    // The planned follow-ups and the snoozes still ahead; never fails.
    QCoro::Task<> schedule(QDateTime now);
    // The action the application was started by, if any; never fails.
    QCoro::Task<> handleLaunchResponse();
    QCoro::Task<> onResponse(NotificationResponse response);
    // After a mark: today's and yesterday's follow-ups and every snooze of
    // the prayer.
    void cancel(const QString &prayer);

    static QJsonObject readSnoozes(const Preferences &preferences);
    static void writeSnoozes(Preferences &preferences, const QJsonObject &snoozes);

private:
    QCoro::Task<> snooze(QString prayer, QDate date);
    QCoro::Task<> restoreSnoozes(QDateTime now);
    void forgetSnoozes(const QString &prayer);
    void clearSnoozes();

    Plan m_plan;
};
