/*
 * Keeps a phone number and a nickname per person in the shared preferences store, trimming on
 * write and moving labels from older keys on read. The four getters and setters only build the key
 * and pass on to read or write. They are coroutines in form but never suspend.
 */
#include "data/repositories/social/contact_label_store.h"

#include "preferences/preferences.h"

namespace {

Preferences &sharedStore()
{
    Preferences *store = Preferences::shared();
    if (!store)
        throw PreferencesError("the preferences store is not open");
    return *store;
}

} // namespace

std::optional<QString> ContactLabelStore::read(Preferences &store, const QString &key, const QStringList &olderKeys)
{
    if (std::optional<QString> current = store.getString(key))
        return current;
    // The first older key with a value wins; later ones stay untouched.
    for (const QString &older : olderKeys) {
        if (!store.containsKey(older))
            continue;
        // A label stored as anything but text is damage the caller should hear of.
        const std::optional<QString> value = store.getChecked<QString>(older);
        if (!value)
            continue;
        // Stored under the new key before the old one is removed, so stopping between the two
        // steps cannot lose the label.
        store.setString(key, *value);
        store.remove(older);
        return value;
    }
    return std::nullopt;
}

void ContactLabelStore::write(Preferences &store, const QString &key, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        store.remove(key);
    else
        store.setString(key, trimmed);
}

QCoro::Task<std::optional<QString>> ContactLabelStore::getPhone(QString userId, QStringList olderKeys)
{
    co_return read(sharedStore(), phoneKey(userId), olderKeys);
}

QCoro::Task<> ContactLabelStore::setPhone(QString userId, QString text)
{
    write(sharedStore(), phoneKey(userId), text);
    co_return;
}

QCoro::Task<std::optional<QString>> ContactLabelStore::getNickname(QString userId, QStringList olderKeys)
{
    co_return read(sharedStore(), nicknameKey(userId), olderKeys);
}

QCoro::Task<> ContactLabelStore::setNickname(QString userId, QString text)
{
    write(sharedStore(), nicknameKey(userId), text);
    co_return;
}
