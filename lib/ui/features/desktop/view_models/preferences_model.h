#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

#include "ui/features/desktop/services/preferences_page_services.h"

class WindowsUpdateService;

// The Preferences page's state: what it loads when it opens, the account
// actions, the manual update check and the feedback lines. Every action ends
// quietly when the page was closed while it waited.
class PreferencesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Preferences page")
    Q_PROPERTY(QString city READ city NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)
    Q_PROPERTY(bool alertsOn READ alertsOn NOTIFY changed)
    Q_PROPERTY(QVariantMap reminderSwitches READ reminderSwitches NOTIFY changed)
    Q_PROPERTY(QString alertSound READ alertSound NOTIFY changed)
    Q_PROPERTY(QVariantMap prayerAlerts READ prayerAlerts NOTIFY changed)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY changed)
    Q_PROPERTY(int calculationMethod READ calculationMethod NOTIFY changed)
    Q_PROPERTY(bool hanafiAsr READ hanafiAsr NOTIFY changed)
    Q_PROPERTY(QVariantMap offsets READ offsets NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY changed)
    Q_PROPERTY(QString updateMessage READ updateMessage NOTIFY changed)
    Q_PROPERTY(bool updateIsError READ updateIsError NOTIFY changed)
public:
    struct Services {
        DesktopAccountGateway *account = nullptr;
        std::shared_ptr<LaunchAtLoginReader> launchAtLogin;
        std::shared_ptr<AlertSoundReader> alertSound;
        std::shared_ptr<ReleaseDialog> releaseDialog;
        WindowsUpdateService *updates = nullptr;
    };

    explicit PreferencesModel(Services services, QObject *parent = nullptr);

    QString city() const { return m_city; }
    QString country() const { return m_country; }
    bool alertsOn() const { return m_alertsOn; }
    QVariantMap reminderSwitches() const { return m_reminderSwitches; }
    QString alertSound() const { return m_alertSound; }
    QVariantMap prayerAlerts() const { return m_prayerAlerts; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    int calculationMethod() const { return m_calculationMethod; }
    bool hanafiAsr() const { return m_hanafiAsr; }
    QVariantMap offsets() const { return m_offsets; }
    bool busy() const { return m_busy; }
    QString statusMessage() const { return m_status; }
    bool statusIsError() const { return m_statusIsError; }
    QString updateMessage() const { return m_update; }
    bool updateIsError() const { return m_updateIsError; }

    // Opening the page: loads its state, follows the account's events and
    // refreshes the account quietly. With focusAccount the page is asked to
    // bring the account card into view once the state is shown.
    Q_INVOKABLE void open(bool focusAccount = false);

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

signals:
    void changed();
    // The view scrolls the account card into view (320 ms, ease-out cubic).
    void accountCardRequested();

private:
    void setBusy(bool busy);
    void setUpdate(const QString &message, bool isError);

    Services m_services;
    bool m_focusAccount = false;
    QString m_city;
    QString m_country;
    bool m_alertsOn = false;
    QVariantMap m_reminderSwitches;
    QString m_alertSound = QStringLiteral("system");
    QVariantMap m_prayerAlerts;
    bool m_launchAtLogin = false;
    int m_calculationMethod = 2;
    bool m_hanafiAsr = false;
    QVariantMap m_offsets;
    bool m_busy = false;
    QString m_status;
    bool m_statusIsError = false;
    QString m_update;
    bool m_updateIsError = false;
};
