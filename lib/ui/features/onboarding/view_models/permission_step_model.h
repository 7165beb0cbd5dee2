#pragma once

#include <QHash>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

#include "ui/features/onboarding/view_models/onboarding_services.h"

class AppLifecycle;
class PermissionRepository;

// Step 1 of the onboarding: location, notifications and background refresh,
// each with its own request and all together; continuing without location
// explains why it matters and asks once more, but never holds the user back.
class PermissionStepModel : public OnboardingScreenModel {
    Q_OBJECT
    QML_ELEMENT
    // {key, icon, title, description, required, opensSettings, granted,
    // requesting, buttonLabel}, in order.
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(int grantedCount READ grantedCount NOTIFY changed)
    Q_PROPERTY(QString chipText READ chipText NOTIFY changed)
    Q_PROPERTY(bool showsContinueAll READ showsContinueAll NOTIFY changed)
    Q_PROPERTY(QString continueLabel READ continueLabel NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kRequestPause{200};
    static constexpr std::chrono::milliseconds kDialogPause{400};
    static inline const QString kLocation = QStringLiteral("location");
    static inline const QString kNotification = QStringLiteral("notification");
    static inline const QString kBackgroundRefresh = QStringLiteral("background_refresh");

    explicit PermissionStepModel(QObject *parent = nullptr);
    PermissionStepModel(OnboardingServices services, QObject *parent = nullptr);

    QVariantList items() const;
    int grantedCount() const;
    QString chipText() const;
    bool showsContinueAll() const { return grantedCount() < 3; }
    QString continueLabel() const;
    bool isGranted(const QString &key) const { return m_granted.value(key, false); }
    bool isRequesting(const QString &key) const { return m_requesting.value(key, false); }

    Q_INVOKABLE void requestPermission(const QString &key);
    Q_INVOKABLE void requestAll();
    // The primary button.
    Q_INVOKABLE void continueOn();

    // Asks the repository again (on opening and on each return to the foreground).
    QCoro::Task<> checkExisting();

signals:
    void changed();

private:
    QCoro::Task<> requestNow(QString key);
    QCoro::Task<bool> ask(QString key);
    QCoro::Task<> requestAllNow();
    QCoro::Task<> continueNow();
    void startPushMessaging();

    std::shared_ptr<PermissionRepository> m_repository;
    std::shared_ptr<AppLifecycle> m_lifecycle;
    QHash<QString, bool> m_granted;
    QHash<QString, bool> m_requesting;
};
