#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_screen_model.h"

class AppLifecycle;
class Clock;
class PermissionRepository;
class Preferences;
class PushMessaging;
class TimerDriver;
class UserProfileService;

// What the onboarding screens call outside themselves. defaults() gives the
// process's services and the phone's navigator; tests replace them.
struct OnboardingServices {
    enum class Placement { Push, Replace, Reset };
    using Answer = std::optional<QVariant>;

    std::shared_ptr<UserProfileService> profile;
    Preferences *preferences = nullptr;
    TimerDriver *timers = nullptr;
    const Clock *clock = nullptr;
    // Opens a page without waiting for its answer.
    std::function<void(QString route, QVariantMap args, PageTransitions::Route transition, Placement placement)> go;
    // Opens a dialog and waits for its answer.
    std::function<QCoro::Task<Answer>(QString route, PhoneModalOptions options)> showDialog;
    std::function<void(const QString &message, const QColor &color)> snack;
    // Whether the screen's item is still on the navigator, and whether it
    // is on the page shown on top.
    std::function<bool(QQuickItem *view)> holds;
    std::function<bool(QQuickItem *view)> onTop;

    // Only the permission step asks for these; they are taken from the
    // locator when it does.
    std::function<std::shared_ptr<PermissionRepository>()> permissions;
    std::function<std::shared_ptr<AppLifecycle>()> lifecycle;
    std::function<std::shared_ptr<PushMessaging>()> push;

    static OnboardingServices defaults();
};

// What every onboarding screen's model shares: its services, its screen's
// item and whether that screen is still shown.
class OnboardingScreenModel : public PhoneScreenModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    OnboardingScreenModel(OnboardingServices services, QObject *parent);

protected:
    // Moves on to route only while the screen is still shown; a screen
    // gives its own place away only while it is the top page, so a page
    // opened over it is never the one replaced.
    void goOn(const QString &route, QVariantMap args, PageTransitions::Route transition,
              OnboardingServices::Placement placement = OnboardingServices::Placement::Push);

    OnboardingServices m_services;
};
