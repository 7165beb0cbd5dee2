#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/services/navigation_service.h"
#include "ui/features/shell/view_models/onboarding_resume.h"

class AppLifecycle;
class Clock;
class PushMessaging;

// What the main screen calls outside itself. defaults() gives the
// process's services; tests replace them.
struct MainScreenServices {
    std::shared_ptr<AppLifecycle> lifecycle;
    std::shared_ptr<PushMessaging> push;
    // Imports the marks made on a home-screen widget.
    std::function<QCoro::Task<>()> checkPendingSync;
    std::function<QCoro::Task<>()> syncPrayerSchedule;
    // Sends the prayer marks that did not reach the backend before.
    std::function<QCoro::Task<>()> resendPrayerStatus;
    std::function<void(const QString &name)> triggerRefresh;
    const Clock *clock = nullptr;
    // Tells the user that something they did not start themselves failed.
    std::function<void(const QString &message)> reportFailure;
    // Pushes a page without waiting for its answer.
    std::function<void(const PhoneRouteRequest &request)> open;
    // Runs the call once the next frame is drawn; null: the model asks its
    // view's window.
    std::function<void(std::function<void()>)> afterNextFrame;

    static MainScreenServices defaults();
};

// The phone edition's main screen around its home body: it follows the
// app's return to the foreground (widget marks imported, Home reloaded
// after a change of day or place), readies the push service, and opens the
// screens that navigation requests name, while it exists.
class MainScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The screen's item, whose window's frames requests wait for.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    // How often the app came back to the foreground while the screen was up.
    Q_PROPERTY(int returns READ returns NOTIFY returned)

public:
    static inline const QString kDefaultCity = QStringLiteral("Colombo");
    static inline const QString kDefaultCountry = QStringLiteral("Sri Lanka");
    static constexpr const char *kWidgetsNotSynced = "Your home-screen widgets could not be synced.";

    explicit MainScreenModel(QObject *parent = nullptr);
    MainScreenModel(MainScreenServices services, QObject *parent = nullptr);
    ~MainScreenModel() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    int returns() const { return m_returns; }

    // Starts following the app; the screen calls it once it is built.
    Q_INVOKABLE void start();

    // The page a navigation request opens, if any.
    static std::optional<PhoneRouteRequest> routeFor(const QString &route);

signals:
    void viewChanged();
    void returned();

private:
    struct Capture {
        QString city;
        QString country;
        QDateTime at;
    };

    void onResumed();
    void onRequest(const std::optional<QString> &route);
    void capture();
    Capture readPlace() const;
    QCoro::Task<> initializePush();
    void afterNextFrame(std::function<void()> call);

    MainScreenServices m_services;
    QPointer<QQuickItem> m_view;
    bool m_started = false;
    std::optional<NavigationService::ListenerId> m_listener;
    std::optional<Capture> m_captured;
    int m_returns = 0;
};
