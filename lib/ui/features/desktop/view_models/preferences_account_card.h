#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What the account card shows, from the signed-in session.
struct PreferencesAccountCard {
    Q_GADGET
    QML_VALUE_TYPE(preferencesAccountCard)
    Q_PROPERTY(bool signedIn MEMBER signedIn CONSTANT)
    Q_PROPERTY(bool hasProfile MEMBER hasProfile CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl CONSTANT)
    // "signOut", or "google" and "apple".
    Q_PROPERTY(QStringList actions MEMBER actions CONSTANT)

public:
    bool signedIn = false;
    bool hasProfile = false;
    QString title;
    QString subtitle;
    QString avatarUrl;
    QStringList actions;

    friend bool operator==(const PreferencesAccountCard &, const PreferencesAccountCard &) = default;
};

// The signed-in user's profile as the card shows it.
struct PreferencesAccountProfile {
    QString displayName;
    QString avatarUrl;
};

// How the card reads the session. Each reader may throw: the card never
// fails because of it.
struct PreferencesAccountSession {
    std::function<bool()> signedIn;
    std::function<std::optional<QString>()> email;
    std::function<std::optional<PreferencesAccountProfile>()> profile;
};

// A build without a backend: "Make yourself at home" over the sentence that
// accounts are not available, and no buttons, since none could work.
// Signed out, or unable to tell: "Make yourself at home" with the two
// sign-in buttons. Signed in: the profile's name over the e-mail, or "Your
// Miqvera account" without one, and "Sign out".
PreferencesAccountCard buildAccountCard(const PreferencesAccountSession &session, bool accountsAvailable = true);
