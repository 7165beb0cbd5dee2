#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/repositories/auto_location_repository.h"
#include "domain/models/windows_prayer_alert.h"

class DesktopDialogs;
class QQuickItem;

// The first run: find the place (the city dialog, or the computer's
// position), load the day, then offer prayer notifications and open the
// application. Every step stops quietly once the page is gone.
class OnboardingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool setupStage READ setupStage NOTIFY changed)
    Q_PROPERTY(bool notifications READ notifications NOTIFY changed)
    Q_PROPERTY(bool wide READ wide NOTIFY changed)
    // The second line of the set-up title: the city and a full stop.
    Q_PROPERTY(QString cityLine READ cityLine NOTIFY changed)
    // Where the times come from: the calculation method, or the timetable;
    // empty when that cannot be told.
    Q_PROPERTY(QString methodLine READ methodLine NOTIFY changed)
public:
    static constexpr double kWideWidth = 900;

    struct Services {
        std::shared_ptr<DesktopDialogs> dialogs;
        // Whether the computer has any way to tell its position; none set
        // counts as yes.
        std::function<QCoro::Task<bool>()> locationServiceEnabled;
        std::function<QCoro::Task<bool>()> requestLocationPermission;
        std::function<QCoro::Task<std::optional<DetectedLocationChange>>()> checkForLocationChange;
        std::function<QCoro::Task<>(DetectedLocationChange)> applyLocationChange;
        // TodayViewModel's load, awaited to its end, and what it holds.
        std::function<QCoro::Task<>()> loadToday;
        std::function<QString()> todayCity;
        // Whether the load left today's times; none set counts as yes.
        std::function<bool()> todayHasTimes;
        std::function<QList<WindowsPrayerAlert>()> todayAlerts;
        std::function<QCoro::Task<>(bool, QList<WindowsPrayerAlert>)> setAlertsEnabled;
        std::function<QCoro::Task<>()> refreshNotifications;
        // The stored "user_city", for a day that failed to load.
        std::function<QString()> storedCity;
        // The display name of the method the stored place's days are
        // computed with ("Muslim World League (MWL)"), or of its timetable.
        std::function<QString()> storedMethodName;
    };

    explicit OnboardingModel(QObject *parent = nullptr);
    explicit OnboardingModel(Services services, QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString error() const { return m_error.value_or(QString()); }
    bool setupStage() const { return m_setupStage; }
    bool notifications() const { return m_notifications; }
    bool wide() const { return m_wide; }
    QString cityLine() const;
    QString methodLine() const;

    Q_INVOKABLE void setAvailableWidth(double width);
    // The dialogs open over this item's window.
    Q_INVOKABLE void setDialogContext(QQuickItem *context);
    Q_INVOKABLE void chooseCity();
    Q_INVOKABLE void useMyLocation();
    Q_INVOKABLE void setNotificationsOn(bool on);
    Q_INVOKABLE void openApplication() { emit done(); }

    QCoro::Task<> _chooseCity();
    QCoro::Task<> _useMyLocation();
    QCoro::Task<> _finish();
    QCoro::Task<> _setNotifications(bool on);

signals:
    void changed();
    void done();

private:
    DesktopDialogs &dialogs();

    Services m_services;
    std::shared_ptr<DesktopDialogs> m_ownDialogs;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_setupStage = false;
    bool m_notifications = false;
    bool m_wide = true;
};
