#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "ui/features/desktop/services/preferences_page_services.h"
#include "ui/features/desktop/view_models/preferences_action_runner.h"

// The Preferences page's state: what it loads when it opens, the account
// actions, the manual update check, the feedback lines, and the one way every
// group runs a service action (run). Every action ends quietly when the page
// was closed while it waited.
class PreferencesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString city READ city NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)
    Q_PROPERTY(bool alertsOn READ alertsOn NOTIFY changed)
    Q_PROPERTY(QVariantMap reminderSwitches READ reminderSwitches NOTIFY changed)
    Q_PROPERTY(QString alertSound READ alertSound NOTIFY changed)
    Q_PROPERTY(QVariantMap prayerAlerts READ prayerAlerts NOTIFY changed)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY changed)
    // False when no Windows host answers for the setting (a run without the
    // host): the row says so instead of offering a switch that cannot work.
    Q_PROPERTY(bool launchAtLoginAvailable READ launchAtLoginAvailable NOTIFY changed)
    Q_PROPERTY(int calculationMethod READ calculationMethod NOTIFY changed)
    Q_PROPERTY(bool hanafiAsr READ hanafiAsr NOTIFY changed)
    Q_PROPERTY(QVariantMap offsets READ offsets NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Controls that start a service action; off while one runs. Controls that
    // only write a local setting (steppers, formats, appearance) ignore busy.
    Q_PROPERTY(bool serviceControlsEnabled READ serviceControlsEnabled NOTIFY changed)
    // Raised by each load of a page opened at the account: the view scrolls
    // the Account group into view after the next frame (320 ms, ease-out
    // cubic). A count, so a view that appears after the load still sees it.
    Q_PROPERTY(int accountScrollRequests READ accountScrollRequests NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    // Raised by every message, also one that repeats the last: the view
    // brings the banner into sight when the page is scrolled past it, since
    // the row that caused it may be far below.
    Q_PROPERTY(int statusRequests READ statusRequests NOTIFY changed)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY changed)
    Q_PROPERTY(QString updateMessage READ updateMessage NOTIFY changed)
    Q_PROPERTY(bool updateIsError READ updateIsError NOTIFY changed)
public:
    using Services = PreferencesPageServices;

    // One service action of a group. The operation answers false when it
    // stopped on purpose (it showed its own message, or the user declined):
    // nothing is stored then. store runs only after the operation succeeded
    // and only while the page is open.
    struct Action {
        QString failureText;
        std::function<QCoro::Task<bool>()> operation;
        std::function<void()> store;
        // Clears the status banner when the action starts.
        bool clearsMessage = false;
    };

    // The narrowest body that still holds two columns.
    static constexpr qreal kTwoColumnWidth = 980;

    // The process's services, for the page built by the shell.
    explicit PreferencesModel(QObject *parent = nullptr);
    explicit PreferencesModel(Services services, QObject *parent = nullptr);

    QString city() const { return m_city; }
    QString country() const { return m_country; }
    bool alertsOn() const { return m_alertsOn; }
    QVariantMap reminderSwitches() const { return m_reminderSwitches; }
    QString alertSound() const { return m_alertSound; }
    QVariantMap prayerAlerts() const { return m_prayerAlerts; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    bool launchAtLoginAvailable() const { return m_launchAtLoginAvailable; }
    int calculationMethod() const { return m_calculationMethod; }
    bool hanafiAsr() const { return m_hanafiAsr; }
    QVariantMap offsets() const { return m_offsets; }
    bool busy() const { return m_busy; }
    // The account the page signs in and out of; null without one.
    DesktopAccountGateway *account() const { return m_services.account; }
    bool serviceControlsEnabled() const { return !m_busy; }
    int accountScrollRequests() const { return m_accountScrollRequests; }
    QString statusMessage() const { return m_status; }
    int statusRequests() const { return m_statusRequests; }
    bool statusIsError() const { return m_statusIsError; }
    QString updateMessage() const { return m_update; }
    bool updateIsError() const { return m_updateIsError; }

    // Opening the page: loads its state, follows the account's events and
    // refreshes the account quietly. With focusAccount the page is asked to
    // bring the account card into view once the state is shown.
    Q_INVOKABLE void open(bool focusAccount = false);
    // 2 when the body is at least kTwoColumnWidth wide, else 1.
    Q_INVOKABLE static int columnCount(qreal availableWidth);

    // Busy on (clearing the banner when asked), await the operation, store,
    // or on failure log the failure text with the error and show it; busy
    // off. After each await nothing of the page is touched once it is gone.
    // True when the operation succeeded (and the page is still open).
    QCoro::Task<bool> run(Action action);
    // run, started from a control and left running.
    void start(Action action);
    // start for groups whose operation stores its own result: a runner that
    // holds the page weakly and does nothing once the page is gone.
    PreferencesActionRunner actionRunner();

    Q_INVOKABLE void signInWithGoogle();
    Q_INVOKABLE void signInWithApple();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void checkForUpdates();

    QCoro::Task<> loadState();
    QCoro::Task<> refreshAccount(bool announce = false);
    QCoro::Task<> signIn(SignInProvider provider);
    QCoro::Task<> _signOut();
    QCoro::Task<> checkWindowsUpdate();

    void status(const QString &message, bool isError = false);
    void fail(const QString &message, const QString &error);
    // The text of the exception being handled, for the log.
    static QString describeCurrentException();

    // The fields the groups store after their actions succeeded.
    void setHanafiAsr(bool hanafi);
    void setOffset(const QString &prayerKey, int minutes);
    void setAlertsOn(bool on);
    void setReminderSwitch(const QString &key, bool on);
    void setPrayerAlert(const QString &name, bool on);
    void setAlertSound(const QString &sound);
    void setLaunchAtLogin(bool on);

signals:
    void changed();
    // After a load of a page opened at the account (see accountScrollRequests).
    void accountCardRequested();

private:
    void setBusy(bool busy);
    void setUpdate(const QString &message, bool isError);

    Services m_services;
    bool m_focusAccount = false;
    int m_accountScrollRequests = 0;
    QString m_city;
    QString m_country;
    bool m_alertsOn = false;
    QVariantMap m_reminderSwitches;
    QString m_alertSound = QStringLiteral("system");
    QVariantMap m_prayerAlerts;
    bool m_launchAtLogin = false;
    bool m_launchAtLoginAvailable = true;
    int m_calculationMethod = 2;
    bool m_hanafiAsr = false;
    QVariantMap m_offsets;
    bool m_busy = false;
    QString m_status;
    bool m_statusIsError = false;
    int m_statusRequests = 0;
    QString m_update;
    bool m_updateIsError = false;
};

// Points one of the page's groups at page (current holds where it points)
// and has the page's changed() raise the group's own; false when it already
// pointed there, so the group has nothing to tell.
template <typename Group>
bool followPage(Group *group, QPointer<PreferencesModel> &current, PreferencesModel *page)
{
    if (current == page)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, group, nullptr);
    current = page;
    if (current)
        QObject::connect(current, &PreferencesModel::changed, group, &Group::changed);
    return true;
}
