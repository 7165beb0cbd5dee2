#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <optional>

#include "ui/features/settings/view_models/permission_status_list_model.h"
#include "ui/features/settings/view_models/settings_services.h"

// The phone's settings hub: the account row (who is signed in, followed
// through the sign-in events), the founding-member mark, the rows that open
// the screens owning each setting, and the card of the permissions the
// alerts need with its requests. It keeps no setting of its own.
class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString nameLine READ nameLine NOTIFY changed)
    Q_PROPERTY(QString secondLine READ secondLine NOTIFY changed)
    // The icon shown while there is no picture: "login" or "person".
    Q_PROPERTY(QString avatarIcon READ avatarIcon NOTIFY changed)
    // The picture's address as the account gives it (loaded only when https).
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(bool foundingMember READ foundingMember NOTIFY changed)
    Q_PROPERTY(QString locationText READ locationText NOTIFY changed)
    // Each section as {title, arabic, rows: [{key, title, icon, subtitle}]},
    // in page order; the permission card follows them.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(PermissionStatusListModel *permissions READ permissions CONSTANT)
    Q_PROPERTY(bool backToTopVisible READ backToTopVisible NOTIFY scrollChanged)

public:
    static constexpr qreal kBackToTopOffset = 200;
    static inline const QString kDefaultCity = QStringLiteral("Colombo");
    static inline const QString kDefaultCountry = QStringLiteral("Sri Lanka");
    static constexpr std::chrono::milliseconds kRequestPause{300};

    explicit SettingsModel(QObject *parent = nullptr);
    explicit SettingsModel(SettingsServices services, QObject *parent = nullptr);
    ~SettingsModel() override;

    bool signedIn() const { return m_signedIn; }
    QString nameLine() const;
    QString secondLine() const;
    QString avatarIcon() const { return m_signedIn || !accountsAvailable() ? QStringLiteral("person") : QStringLiteral("login"); }
    // Whether this build has a backend to sign in to at all.
    bool accountsAvailable() const;
    QString avatarUrl() const { return m_avatarUrl; }
    bool foundingMember() const { return m_foundingMember; }
    QString locationText() const { return m_city + QStringLiteral(", ") + m_country; }
    QVariantList sections() const;
    PermissionStatusListModel *permissions() const { return m_permissions; }
    bool backToTopVisible() const { return m_scrollOffset > kBackToTopOffset; }

    // The list's scroll position, as the screen sees it change.
    Q_INVOKABLE void setScrollOffset(qreal offset);

    // A tap on the profile row, on a row by its key, on a missing
    // permission, on "Continue".
    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void openRow(const QString &key);
    Q_INVOKABLE void requestPermission(const QString &key);
    Q_INVOKABLE void requestAllMissingPermissions();

    // The same, to wait for.
    QCoro::Task<> openUserScreen();
    QCoro::Task<> showSignInSheet();
    QCoro::Task<> changeLocation();
    QCoro::Task<> requestPermissionNow(QString key);
    QCoro::Task<> requestAllMissing();

    void loadUserData();
    void loadLocation();
    QCoro::Task<> loadPermissionStatus();
    QCoro::Task<> loadFoundingMemberStatus();

signals:
    void changed();
    void scrollChanged();

private:
    QCoro::Task<bool> ask(QString key);
    QCoro::Task<> openPage(QString route);

    SettingsServices m_services;
    PermissionStatusListModel *m_permissions;
    bool m_signedIn = false;
    std::optional<QString> m_displayName;
    QString m_email;
    QString m_avatarUrl;
    bool m_foundingMember = false;
    QString m_city = kDefaultCity;
    QString m_country = kDefaultCountry;
    qreal m_scrollOffset = 0;
};
