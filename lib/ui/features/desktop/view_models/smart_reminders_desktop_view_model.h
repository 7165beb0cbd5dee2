#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "ui/features/desktop/services/smart_reminder_calendar_link.h"

class Clock;
class SmartReminderRepository;

// The calendar-aware follow-ups of the desktop Preferences: the switch, the
// private calendar link and its check, the delay, the prayers and a test
// follow-up. Every change that touches the alert plan ends with one refresh
// of the desktop alerts. The group's own view state (the link form and
// whether the typed link is shown) lives here too, so its rules are tested.
//
// The link typed by the user goes to the link source only: it never appears
// in a property, a status text or a log line.
class SmartRemindersDesktopViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // False when the application has no smart-reminder settings or no calendar
    // source: the group is then empty.
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(int delayMinutes READ delayMinutes NOTIFY changed)
    Q_PROPERTY(QVariantMap prayerSwitches READ prayerSwitches NOTIFY changed)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY changed)
    Q_PROPERTY(QString testMessage READ testMessage NOTIFY changed)
    Q_PROPERTY(bool testIsError READ testIsError NOTIFY changed)
    Q_PROPERTY(bool hasTestAction READ hasTestAction CONSTANT)
    // The group's view state.
    Q_PROPERTY(bool linkFormOpen READ linkFormOpen NOTIFY changed)
    Q_PROPERTY(bool linkRevealed READ linkRevealed NOTIFY changed)
    Q_PROPERTY(bool switchOn READ switchOn NOTIFY changed)
    Q_PROPERTY(bool showLinkRow READ showLinkRow NOTIFY changed)
    // {value, label} pairs: 10, 15, 20 and 30 minutes.
    Q_PROPERTY(QVariantList delayOptions READ delayOptions CONSTANT)
    // {prayer, label, selected} for the five chips.
    Q_PROPERTY(QVariantList prayerChips READ prayerChips NOTIFY changed)

public:
    using Action = std::function<QCoro::Task<>()>;

    struct Dependencies {
        // Re-plans and re-arms the desktop alerts.
        Action refresh;
        std::shared_ptr<SmartReminderRepository> repository;
        // Shows a sample follow-up; may be empty.
        Action test;
        std::shared_ptr<SmartReminderCalendarLink> link;
        // Null: the system clock.
        const Clock *clock = nullptr;
    };

    // What the application provides: the locator's settings and calendar
    // source, the Today model's refresh and the Windows alerts' test.
    explicit SmartRemindersDesktopViewModel(QObject *parent = nullptr);
    explicit SmartRemindersDesktopViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~SmartRemindersDesktopViewModel() override;

    bool available() const { return m_deps.repository && m_deps.link; }
    bool loading() const { return m_loading; }
    bool enabled() const { return m_enabled; }
    bool connected() const { return m_connected; }
    int delayMinutes() const { return m_delay; }
    QVariantMap prayerSwitches() const { return m_prayers; }
    bool connecting() const { return m_connecting; }
    bool checking() const { return m_checking; }
    QString statusMessage() const { return m_status; }
    bool statusIsError() const { return m_statusIsError; }
    QString testMessage() const { return m_test; }
    bool testIsError() const { return m_testIsError; }
    bool hasTestAction() const { return bool(m_deps.test); }
    bool linkFormOpen() const { return m_formOpen; }
    bool linkRevealed() const { return m_revealed; }
    bool switchOn() const { return m_enabled || (m_formOpen && !m_connected); }
    bool showLinkRow() const { return m_connected || m_formOpen; }
    QVariantList delayOptions() const;
    QVariantList prayerChips() const;

    QCoro::Task<> load();
    // False when switching on without a link: nothing changes then.
    QCoro::Task<bool> setEnabled(bool on);
    QCoro::Task<bool> connect(QString link);
    QCoro::Task<> disconnect();
    QCoro::Task<> checkNow();
    QCoro::Task<> sendTest();
    QCoro::Task<> setPrayerEnabled(QString prayer, bool on);
    QCoro::Task<> setDelay(int minutes);
    // The status sentence: prefix, then how many timed events today holds
    // and when the next one starts.
    QCoro::Task<QString> _describeToday(QString prefix);

    // The group's switch: off closes the form (and switches off); on with a
    // link switches on, without one only opens the form.
    QCoro::Task<> toggle(bool on);
    // Connects the typed link; on success the form closes and linkAccepted
    // asks the view to clear its field.
    QCoro::Task<> connectTyped(QString link);

    // Entry points of the view; each runs its task guarded.
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void requestToggle(bool on);
    Q_INVOKABLE void requestConnect(const QString &link);
    Q_INVOKABLE void requestDisconnect();
    Q_INVOKABLE void requestCheck();
    Q_INVOKABLE void requestTest();
    Q_INVOKABLE void requestPrayer(const QString &prayer, bool on);
    Q_INVOKABLE void requestDelay(int minutes);
    Q_INVOKABLE void toggleReveal();

signals:
    void changed();
    void linkAccepted();

private:
    QCoro::Task<> _refresh();
    void setStatus(const QString &message, bool isError);
    // A read (most often the alert plan's) found the calendar too complex to
    // read whole, or whole again, while the group is shown.
    void calendarReadChanged();

    Dependencies m_deps;
    bool m_loading = true;
    bool m_enabled = false;
    bool m_connected = false;
    int m_delay = 15;
    QVariantMap m_prayers;
    bool m_connecting = false;
    bool m_checking = false;
    QString m_status;
    bool m_statusIsError = false;
    // The status tells that the calendar is too complex to read whole.
    bool m_statusTellsTooComplex = false;
    QString m_test;
    bool m_testIsError = false;
    bool m_formOpen = false;
    bool m_revealed = false;
};
