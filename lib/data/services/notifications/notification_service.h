#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/services/notifications/local_notification_client.h"
#include "data/services/notifications/notification_follow_ups.h"
#include "data/services/notifications/notification_ids.h"
#include "utils/clock.h"

class NotificationSettingsRepository;
class Preferences;
class PrayerWindowRepository;
class SmartReminderRepository;
struct IqamahAdhan;

// The phone edition's plan of local notifications for the coming seven days:
// the alert at each prayer time, the reminder twenty minutes later, the two
// warnings before a prayer turns Qada, the iqamah alerts, and the follow-ups
// around the user's busy time with the ones the user snoozed. One instance
// (the locator's) holds the process's state. On the desktop its client does
// nothing: the desktop's alerts are their own service.
class NotificationService {
public:
    using CompletionLookup = std::function<QCoro::Task<QMap<QString, bool>>(QDateTime)>;

    struct Dependencies {
        const Clock *clock = nullptr;
        // The preferences store, looked up at each use.
        std::function<Preferences &()> preferences;
        std::shared_ptr<LocalNotificationClient> client;
        std::shared_ptr<NotificationSettingsRepository> settings;
        std::shared_ptr<SmartReminderRepository> smartReminders;
        std::shared_ptr<PrayerWindowRepository> windows;
        // A day's marks by prayer ("Fajr" … "Isha").
        CompletionLookup completion;
        std::function<bool()> streakTrackingEnabled;
        // Marks a prayer of today; throws when the mark is refused.
        std::function<QCoro::Task<>(QString)> markPrayer;
        std::function<QCoro::Task<>()> syncWidget;
        // Schedules the iqamah alerts of the given adhans from the stored
        // iqamah settings.
        std::function<QCoro::Task<>(QList<IqamahAdhan>)> iqamahAlerts;
        // The shipped adhan clip.
        QString defaultAzanSound;
    };

    // Each empty member takes the process's own.
    NotificationService();
    explicit NotificationService(Dependencies dependencies);
    virtual ~NotificationService();
    NotificationService(const NotificationService &) = delete;
    NotificationService &operator=(const NotificationService &) = delete;

    static constexpr int kPlanDays = 7;
    static constexpr qint64 kThrottleSeconds = 300;
    static constexpr const char *kAlertsChannel = notification_ids::kAlertsChannel;
    static constexpr const char *kIqamahChannel = "channel_alerts";
    static constexpr const char *kSnoozesKey = NotificationFollowUps::kSnoozesKey;
    static constexpr const char *kPrayedAction = NotificationFollowUps::kPrayedAction;
    static constexpr const char *kSnoozeAction = NotificationFollowUps::kSnoozeAction;
    static constexpr const char *kFollowUpCategory = NotificationFollowUps::kFollowUpCategory;
    static constexpr const char *kSoftFollowUpCategory = NotificationFollowUps::kSoftFollowUpCategory;

    // The kind digits added to a prayer's base id.
    using Kind = notification_ids::Kind;
    using enum notification_ids::Kind;

    QCoro::Task<> init();
    // Throttled to one run in five minutes unless forced; never two at once.
    virtual QCoro::Task<> schedulePrayers(bool force = false);
    // A full run: cancel everything, then seven days, the follow-ups and the
    // iqamah alerts still ahead today. Failures reach the caller.
    QCoro::Task<> schedulePrayersForMultipleDays();
    // Nothing before init or for a moment already past.
    QCoro::Task<> scheduleIqamahNotification(QDateTime iqamahTime, QString displayName, QString prayer);
    // After a mark: the prayer's reminder and the warnings on both sides.
    virtual QCoro::Task<> cancelPrayerNotifications(QString prayer, QDateTime date);
    // This machine grants exact alarms without asking.
    QCoro::Task<> requestExactAlarms();

    static int _getPrayerBaseId(const QString &prayer, QDate date);
    static QString _getPreviousPrayerName(const QString &prayer);

    QCoro::Task<> _scheduleSingleNotification(QString body, QString channelId, int id, QString payload,
                                              QDateTime moment, QString title,
                                              QList<NotificationAction> androidActions = {},
                                              QString iosCategoryId = {});
    // How many entries of the day were scheduled.
    QCoro::Task<int> _scheduleForDate(QDate date, QString city, QMap<QString, bool> completion,
                                      QSet<QString> followUpPrayers, QMap<QString, bool> previousDayCompletion);

    // ---- follow-ups and snoozes (NotificationFollowUps) ----
    // After a mark: today's and yesterday's follow-ups and every snooze of the
    // prayer.
    virtual QCoro::Task<> cancelFollowUps(QString prayer);
    QCoro::Task<> _scheduleFollowUps(QDateTime now) { return m_followUps->schedule(std::move(now)); }
    QCoro::Task<> _onNotificationResponse(NotificationResponse response)
    {
        return m_followUps->onResponse(std::move(response));
    }
    static QJsonObject _readSnoozes(const Preferences &preferences)
    {
        return NotificationFollowUps::readSnoozes(preferences);
    }
    static void _writeSnoozes(Preferences &preferences, const QJsonObject &snoozes)
    {
        NotificationFollowUps::writeSnoozes(preferences, snoozes);
    }

    bool isInitialized() const { return m_initialized; }
    bool isRunning() const { return m_running; }
    std::optional<QDateTime> lastRun() const { return m_lastRun; }
    LocalNotificationClient &client() const { return *m_deps.client; }

private:
    Preferences &preferences() const;
    QDateTime now() const;
    // A cached day's six times; nothing when it is missing or unreadable
    // (the reason logged).
    std::optional<QMap<QString, QDateTime>> cachedDay(const QString &city, QDate date) const;
    QCoro::Task<> rescheduleIqamahAlerts(QString city, QDateTime now);
    QCoro::Task<QString> soundFor(QString channelId) const;

    Dependencies m_deps;
    bool m_initialized = false;
    bool m_running = false;
    std::optional<QDateTime> m_lastRun;
    QSet<QString> m_channels;
    std::unique_ptr<NotificationFollowUps> m_followUps;
};
