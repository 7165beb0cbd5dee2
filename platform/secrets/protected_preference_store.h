#pragma once

#include "secrets/secret_store.h"

class Preferences;

// Turns bytes into bytes only this user can turn back (Windows' data
// protection API), mixed with entropy that unprotecting must repeat.
class DataProtector {
public:
    virtual ~DataProtector() = default;
    virtual std::optional<QByteArray> protect(const QByteArray &data, const QByteArray &entropy) = 0;
    virtual std::optional<QByteArray> unprotect(const QByteArray &data, const QByteArray &entropy) = 0;
};

// Keeps each secret protected and base64-encoded in the preferences store
// under "<name>_enc".
class ProtectedPreferenceStore : public SecretStore {
public:
    ProtectedPreferenceStore(Preferences *preferences, std::shared_ptr<DataProtector> protector, QByteArray entropy);

    QCoro::Task<std::optional<QByteArray>> read(QString name) override;
    QCoro::Task<void> write(QString name, QByteArray secret) override;
    QCoro::Task<void> clear(QString name) override;

    static QString preferenceKey(const QString &name) { return name + QStringLiteral("_enc"); }

private:
    Preferences *m_preferences;
    std::shared_ptr<DataProtector> m_protector;
    QByteArray m_entropy;
};
