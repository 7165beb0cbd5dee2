#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

#include "ui/features/desktop/services/desktop_profile.h"

class DesktopAccountGateway;

// The sidebar's account row: the signed-in profile, re-read at creation and
// on every sign-in state change; signed out, where to sign in, or that this
// build has no accounts to sign in to.
class AccountRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    // The line under "Not signed in"; empty when signed in.
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    // What a screen reader says of the row.
    Q_PROPERTY(QString spokenName READ spokenName NOTIFY changed)
public:
    // Follows the process's sign-in state: the backend client's unless
    // setAuthEvents replaced it.
    explicit AccountRowModel(QObject *parent = nullptr);
    AccountRowModel(DesktopAccountGateway *authEvents, QObject *parent);

    bool signedIn() const { return m_profile.has_value(); }
    QString displayName() const { return m_profile ? m_profile->displayName : QStringLiteral("Not signed in"); }
    QString avatarUrl() const { return m_profile ? m_profile->avatarUrl.value_or(QString()) : QString(); }
    const std::optional<DesktopProfile> &profile() const { return m_profile; }
    QString hint() const;
    QString spokenName() const;

    QCoro::Task<> load();

    // Replaces the sign-in events that rows made from QML follow; null
    // restores the backend client's.
    static void setAuthEvents(DesktopAccountGateway *events);

signals:
    void changed();

private:
    void setProfile(std::optional<DesktopProfile> profile);

    std::optional<DesktopProfile> m_profile;
    QPointer<DesktopAccountGateway> m_account;
    quint64 m_loads = 0; // the newest load's number; only it may apply a refresh
};
