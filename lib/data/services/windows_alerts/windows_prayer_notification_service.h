#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "domain/models/desktop_reminder.h"
#include "domain/models/windows_alert_sound.h"
#include "domain/models/windows_prayer_alert.h"
#include "utils/clock.h"
#include "utils/timer_driver.h"

class HostBridge;
class Preferences;
class RegistryWriter;
class ToastSink;

// A call that the alerts' current state does not allow.
class AlertStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// What one toast's XML is built from.
struct ToastXmlArgs {
    QString title;
    QString body;
    std::optional<QString> attribution;
    std::optional<QString> logoUri;
    // Adds the "Open Miqvera" action.
    bool openAction = false;
    bool prayerAlert = false;
    // Asks for the reminder scenario (only when the toast has an action).
    bool reminderScenario = false;
    // The reminder id that "Remind me in 10 min" carries.
    std::optional<QString> snoozeKey;
    WindowsAlertSound sound = WindowsAlertSound::system;
};

// The desktop edition's alerts: a toast at each prayer time, the planned
// reminders and follow-ups, and the follow-ups the user snoozed, each on an
// in-process timer that the owner re-arms whenever the day's plan changes.
// With the short-azan sound it asks the host to play the clip at the prayer
// time and to stop it 12 seconds later.
//
// Everything runs on the UI thread. Each refresh and each cancel starts a new
// generation; timers and steps of an older one do nothing.
class WindowsPrayerNotificationService {
public:
    struct Dependencies {
        Clock *clock = nullptr;
        TimerDriver *timers = nullptr;
        // The preferences store, looked up at each use.
        std::function<Preferences &()> preferences;
        std::shared_ptr<ToastSink> toasts;
        std::shared_ptr<HostBridge> host;
        std::shared_ptr<RegistryWriter> registry;
        // The toast logo file, when the installation has one.
        std::optional<QString> logoPath;
    };

    explicit WindowsPrayerNotificationService(Dependencies dependencies);
    ~WindowsPrayerNotificationService();
    WindowsPrayerNotificationService(const WindowsPrayerNotificationService &) = delete;
    WindowsPrayerNotificationService &operator=(const WindowsPrayerNotificationService &) = delete;

    // The one service of the process, with the real clock, timers, store,
    // toasts and host.
    static WindowsPrayerNotificationService &instance();

    // The reminders the next refresh arms; the owner replaces them wholesale.
    const QList<DesktopReminder> &reminders() const { return m_reminders; }
    void setReminders(QList<DesktopReminder> reminders) { m_reminders = std::move(reminders); }

    // Cancels everything and arms the alerts, reminders and snoozes afresh.
    QCoro::Task<> refresh(QList<WindowsPrayerAlert> alerts);
    // Starts a new generation and forgets every timer (snoozes are kept).
    void _cancelTimers();
    // Throws AlertStateError "Windows notifications could not be started."
    // when the toasts cannot be started (the preference is left as it was).
    QCoro::Task<> setEnabled(bool on, QList<WindowsPrayerAlert> alerts);
    void setSound(WindowsAlertSound sound);
    // Throws std::invalid_argument for a name other than the five prayers.
    QCoro::Task<> setPrayerEnabled(QString name, bool on, QList<WindowsPrayerAlert> alerts);
    // The stored sound of the process's preferences.
    static WindowsAlertSound savedSound();
    static WindowsAlertSound savedSound(const Preferences &preferences);
    // Both throw AlertStateError while alerts are off.
    QCoro::Task<> showTest();
    QCoro::Task<> showTestFollowUp();
    // Where the toasts show: "your desktop’s notifications".
    QString toastDestination() const;

    bool enabled() const { return m_enabled; }
    WindowsAlertSound sound() const { return m_sound; }

    static QString toastXml(const ToastXmlArgs &args);
    static QString _escapeXml(const QString &text);

private:
    struct Snooze {
        QDateTime at;
        QString title;
        QString body;
    };
    struct Readiness;
    struct ShowArgs {
        std::optional<QString> attribution;
        bool followUp = false;
        bool prayerAlert = true;
        std::optional<QString> snoozeKey;
    };

    Preferences &preferences() const;
    QCoro::Task<bool> _ensureReady();
    // Starts the toasts and installs the activation handler; false or a
    // failure when they cannot be shown.
    QCoro::Task<bool> startToasts();
    void arm(const QString &key, const QDateTime &due, std::function<void()> fire);
    void disarm(const QString &key);
    void onActivated(const QString &argument);

    QCoro::Task<> _show(QString title, QString body, ShowArgs args);
    QCoro::Task<> _showPrayer(WindowsPrayerAlert alert);
    QCoro::Task<> _showReminder(DesktopReminder reminder);
    QCoro::Task<> _showSnoozed(Snooze snooze);
    void _snooze(const QString &id);
    void _scheduleSnooze(const QString &id, quint64 generation);
    QCoro::Task<> _playShortAzan();
    QCoro::Task<> _stopAzan();
    bool withinTolerance(const QDateTime &due) const;

    Dependencies m_deps;
    QList<DesktopReminder> m_reminders;
    QHash<QString, TimerDriver::TimerId> m_timers;
    QMap<QString, Snooze> m_snoozes;
    std::optional<DesktopReminder> m_testFollowUp;
    std::optional<TimerDriver::TimerId> m_azanStopTimer;
    bool m_azanPlaying = false;
    std::shared_ptr<Readiness> m_readiness;
    quint64 m_generation = 0;
    bool m_enabled = false;
    WindowsAlertSound m_sound = WindowsAlertSound::system;
};
