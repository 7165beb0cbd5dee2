#pragma once

#include "secrets/secret_store.h"

// Secrets in the desktop's secret service (the keyring), never in a file: the
// insecure plain-file fallback of the keychain library is off, so without a
// keyring a write fails and a read finds nothing.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Miqvera")) : m_service(std::move(service)) {}

    QCoro::Task<std::optional<QByteArray>> read(QString name) override;
    QCoro::Task<void> write(QString name, QByteArray secret) override;
    QCoro::Task<void> clear(QString name) override;

private:
    QString m_service;
};
