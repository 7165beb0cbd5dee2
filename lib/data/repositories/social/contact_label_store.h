#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class Preferences;

// The phone number and nickname the user notes for another person, kept on
// this device only and keyed by that person's user id, so a label follows
// the person across a buddy link and a family membership. Earlier versions
// kept labels under other keys; callers name those and the first one found
// is moved to the current key when it is read.
class ContactLabelStore {
public:
    static QCoro::Task<std::optional<QString>> getPhone(QString userId, QStringList olderKeys = {});
    static QCoro::Task<> setPhone(QString userId, QString text);
    static QCoro::Task<std::optional<QString>> getNickname(QString userId, QStringList olderKeys = {});
    static QCoro::Task<> setNickname(QString userId, QString text);

    static QString phoneKey(const QString &userId) { return QStringLiteral("contact_phone_") + userId; }
    static QString nicknameKey(const QString &userId) { return QStringLiteral("contact_nickname_") + userId; }

    // A value under an older key that is not text throws PreferenceTypeError.
    static std::optional<QString> read(Preferences &store, const QString &key, const QStringList &olderKeys);
    // Trimmed; an empty text removes the label.
    static void write(Preferences &store, const QString &key, const QString &text);
};
