#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

#include "ui/features/desktop/services/preferences_group_services.h"
#include "ui/features/desktop/view_models/preferences_model.h"

// One of the gentle reminders' switches.
struct ReminderSwitchRow {
    Q_GADGET
    QML_VALUE_TYPE(reminderSwitchRow)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)

public:
    QString key;
    QString title;
    QString subtitle;
    bool on = true;
};

// One prayer's alert chip.
struct PrayerAlertChip {
    Q_GADGET
    QML_VALUE_TYPE(prayerAlertChip)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)

public:
    QString name;
    QString label;
    bool on = true;
};

// The Reminders group of the Preferences page: the Windows prayer alerts on
// or off, the four gentle reminders, which prayers ring, the sound and a
// test alert. Each change that alters what is armed waits for the alerts to
// be planned again, also when the page closed meanwhile, so the timers never
// keep an old plan.
class PreferencesReminderActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PreferencesModel *page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QList<ReminderSwitchRow> reminderRows READ reminderRows NOTIFY changed)
    Q_PROPERTY(QList<PrayerAlertChip> prayerChips READ prayerChips NOTIFY changed)
    // {value, label} for the sound picker.
    Q_PROPERTY(QVariantList soundSegments READ soundSegments CONSTANT)

public:
    struct Services {
        std::shared_ptr<PrayerAlertSettings> alerts;
        std::shared_ptr<PreferencesToday> today;
    };

    // The process's services, for the page built by the shell.
    explicit PreferencesReminderActions(QObject *parent = nullptr);
    explicit PreferencesReminderActions(Services services, QObject *parent = nullptr);

    PreferencesModel *page() const { return m_page; }
    void setPage(PreferencesModel *page);

    QList<ReminderSwitchRow> reminderRows() const;
    QList<PrayerAlertChip> prayerChips() const;
    QVariantList soundSegments() const;

    Q_INVOKABLE void toggleNotifications(bool on);
    Q_INVOKABLE void toggleReminder(const QString &key, bool on);
    Q_INVOKABLE void togglePrayerAlert(const QString &name, bool on);
    Q_INVOKABLE void changeAlertSound(const QString &sound);
    Q_INVOKABLE void sendTestAlert();

    QCoro::Task<> _toggleNotifications(bool on);
    QCoro::Task<> _toggleReminder(QString key, bool on);
    QCoro::Task<> _togglePrayerAlert(QString name, bool on);
    QCoro::Task<> _changeAlertSound(QString sound);
    QCoro::Task<> _sendTestAlert();
    QList<WindowsPrayerAlert> _currentWindowsAlerts() const;

signals:
    void changed();

private:
    QCoro::Task<> run(PreferencesModel::Action action);

    Services m_services;
    QPointer<PreferencesModel> m_page;
};
