#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "ui/features/settings/view_models/settings_services.h"

class ServiceLocator;

// The Streak & Tracking settings: streak tracking, how strictly prayer times
// bound marking, the four warning switches and, for women, cycle tracking.
// Holds no rules: each control writes its one setting through its owner and
// then every value is read back, so the page shows what is stored.
class StreakSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isFemale READ isFemale NOTIFY changed)
    Q_PROPERTY(bool cycleTracking READ cycleTracking NOTIFY changed)
    Q_PROPERTY(bool streakTracking READ streakTracking NOTIFY changed)
    Q_PROPERTY(QString strictness READ strictness NOTIFY changed)
    Q_PROPERTY(bool sunnahReminder READ sunnahReminder NOTIFY changed)
    Q_PROPERTY(bool qadha30 READ qadha30 NOTIFY changed)
    Q_PROPERTY(bool qadha10 READ qadha10 NOTIFY changed)
    Q_PROPERTY(bool midnightWarning READ midnightWarning NOTIFY changed)
    Q_PROPERTY(bool showsStrictness READ streakTracking NOTIFY changed)
    Q_PROPERTY(bool showsWarnings READ showsWarnings NOTIFY changed)
    Q_PROPERTY(bool showsCycleTracking READ isFemale NOTIFY changed)
    Q_PROPERTY(bool showsManageCycles READ showsManageCycles NOTIFY changed)
    // {value, label, subtitle, icon} for strict and flexible, in that order.
    Q_PROPERTY(QVariantList strictnessOptions READ strictnessOptions CONSTANT)
    Q_PROPERTY(QString infoText READ infoText NOTIFY changed)
    // {key, title, subtitle, value} for the four warnings.
    Q_PROPERTY(QVariantList warnings READ warnings NOTIFY changed)

public:
    // Over the process's locator and services; reads the values at once.
    explicit StreakSettingsModel(QObject *parent = nullptr);
    StreakSettingsModel(ServiceLocator *locator, SettingsServices services, QObject *parent = nullptr);

    bool isFemale() const { return m_values.isFemale; }
    bool cycleTracking() const { return m_values.cycleTracking; }
    bool streakTracking() const { return m_values.streakTracking; }
    QString strictness() const { return m_values.strictness; }
    bool sunnahReminder() const { return m_values.sunnahReminder; }
    bool qadha30() const { return m_values.qadha30; }
    bool qadha10() const { return m_values.qadha10; }
    bool midnightWarning() const { return m_values.midnightWarning; }
    bool showsWarnings() const { return !m_values.streakTracking; }
    bool showsManageCycles() const { return m_values.isFemale && m_values.cycleTracking; }
    static QVariantList strictnessOptions();
    QString infoText() const;
    QVariantList warnings() const;

    Q_INVOKABLE void toggleStreakTracking(bool value);
    Q_INVOKABLE void toggleCycleTracking(bool value);
    Q_INVOKABLE void updatePrayerStrictness(const QString &value);
    // key: "sunnah", "qadha30", "qadha10" or "midnight"; any other writes nothing.
    Q_INVOKABLE void toggleWarning(const QString &key, bool value);
    Q_INVOKABLE void openCycleManagement();

    // Reads the eight values one after another and shows them together.
    QCoro::Task<> loadAll();

signals:
    void changed();

private:
    struct Values {
        bool isFemale = false;
        bool cycleTracking = false;
        bool streakTracking = true;
        QString strictness = QStringLiteral("strict");
        bool sunnahReminder = true;
        bool qadha30 = true;
        bool qadha10 = true;
        bool midnightWarning = true;
    };
    static QCoro::Task<Values> readValues(ServiceLocator *locator);
    static QCoro::Task<> streakOf(QPointer<StreakSettingsModel> self, ServiceLocator *locator,
                                  SettingsServices services, bool value);
    static QCoro::Task<> cycleOf(QPointer<StreakSettingsModel> self, ServiceLocator *locator,
                                 SettingsServices services, bool value);
    static QCoro::Task<> strictnessOf(QPointer<StreakSettingsModel> self, ServiceLocator *locator,
                                      SettingsServices services, QString value);
    static QCoro::Task<> warningOf(QPointer<StreakSettingsModel> self, ServiceLocator *locator, QString key,
                                   bool value);
    static QCoro::Task<> reload(QPointer<StreakSettingsModel> self, ServiceLocator *locator);
    QColor primary() const;

    ServiceLocator *m_locator;
    SettingsServices m_services;
    Values m_values;
};
