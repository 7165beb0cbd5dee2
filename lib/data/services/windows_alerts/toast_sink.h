#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

// What the toast service is started with.
struct ToastSettings {
    // The application user-model id the host process declares.
    QString aumid;
    QString displayName;
    // The logo file, or "" when the installation has none.
    QString iconPath;
    QString clsid;
};

// Where desktop toasts are shown: the platform's notification service.
class ToastSink {
public:
    // The activation argument of the clicked action ("" for the toast body).
    using ActivationHandler = std::function<void(const QString &argument)>;

    virtual ~ToastSink() = default;

    // True when toasts can be shown; false on any failure (never throws).
    virtual QCoro::Task<bool> initialize(ToastSettings settings) = 0;
    // Shows a toast described by its XML; does nothing before initialize succeeded.
    virtual void showToast(const QString &xml) = 0;
    // Removes the application's toasts from the notification history.
    virtual void clearHistory() = 0;
    // Receives the activations of our toasts; dismissals are not reported.
    virtual void setActivationHandler(ActivationHandler handler) = 0;
    // Where a toast shows, as the user is told after a test alert: "your
    // desktop’s notifications".
    virtual QString destination() const = 0;
};

// The sink of this platform: desktop notifications over D-Bus on Linux.
std::shared_ptr<ToastSink> createPlatformToastSink();
