#pragma once

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

// The signed-in account as the desktop profile reads it.
struct DesktopAccountUser {
    QString id;
    QString email;
    QJsonObject metadata; // "full_name", "name", "avatar_url", "picture", ...
};

// Where the profile comes from: the backend client's signed-in user, the
// user afresh from the backend, and the "profiles" table's display name.
class DesktopProfileSource {
public:
    virtual ~DesktopProfileSource() = default;
    virtual std::optional<DesktopAccountUser> signedInUser() const = 0;
    // The current user asked of the backend; none when it names nobody.
    virtual QCoro::Task<std::optional<DesktopAccountUser>> fetchUser() = 0;
    // The "display_name" of the user's row in "profiles", at most one row.
    virtual QCoro::Task<std::optional<QString>> profileDisplayName(QString userId) = 0;
};

// The signed-in user's display data for the sidebar's account row.
struct DesktopProfile {
    QString displayName; // never empty
    std::optional<QString> avatarUrl;
    std::optional<QString> email;
    bool hasName = false; // a personal name is known

    friend bool operator==(const DesktopProfile &, const DesktopProfile &) = default;

    static DesktopProfile of(const QJsonObject &metadata, const QString &email);
    // The cached profile of the same user, else one made from the signed-in
    // user; none when nobody is signed in or on any error.
    static std::optional<DesktopProfile> current();
    // Re-reads the name (from "profiles" when the account has none) and
    // caches the result; on any error, current().
    static QCoro::Task<std::optional<DesktopProfile>> refresh();

    // The process's source (the backend client unless replaced) and cache.
    static void setSource(std::shared_ptr<DesktopProfileSource> source);
    static void clearCache();
};
