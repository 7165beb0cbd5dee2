#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

#include "backend/backend_client.h"
#include "ui/features/account/view_models/account_screen_model.h"

// The account page: who is signed in, the name editor, sign-out and the
// deletion of the account with its data, on the backend and on the device.
class UserScreenModel : public AccountScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // The name, or "Guest User" when nobody is signed in.
    Q_PROPERTY(QString nameLine READ nameLine NOTIFY changed)
    // The e-mail, or the invitation to sign in.
    Q_PROPERTY(QString emailLine READ emailLine NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
    // The picture's address, or empty for the person icon.
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(bool foundingMember READ foundingMember NOTIFY changed)
    Q_PROPERTY(bool signingOut READ signingOut NOTIFY changed)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)

public:
    explicit UserScreenModel(QObject *parent = nullptr);
    UserScreenModel(AccountServices services, QObject *parent = nullptr);

    // The metadata's "full_name", else "name", else "Miqvera User".
    static QString displayNameOf(const QJsonObject &metadata);
    // The metadata's "avatar_url", else "picture", else empty.
    static QString avatarOf(const QJsonObject &metadata);

    bool signedIn() const { return m_user.has_value(); }
    QString nameLine() const;
    QString emailLine() const;
    QString statusText() const;
    QString statusIcon() const;
    QString avatarUrl() const;
    bool foundingMember() const { return m_foundingMember; }
    bool signingOut() const { return m_signingOut; }
    bool deleting() const { return m_deleting; }

    Q_INVOKABLE void editName();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void deleteAccount();

    // The flows themselves, awaitable by tests.
    QCoro::Task<> runEditName();
    QCoro::Task<> runSignOut();
    QCoro::Task<> runDeleteAccount();

signals:
    void changed();

private:
    void reload();
    void loadUser();
    void loadFoundingMember();
    void setSigningOut(bool value);
    void setDeleting(bool value);
    QCoro::Task<> deleteEverything();
    void failed(const QString &message);

    std::optional<BackendUser> m_user;
    bool m_foundingMember = false;
    bool m_signingOut = false;
    bool m_deleting = false;
};
