#pragma once

#include <QHash>

#include "secrets/secret_store.h"

// Secrets in memory, shared by whoever holds the store (a "restart" makes a
// new client over the same store). With noKeyring set, writes fail as on a
// desktop without a secret service.
class MemorySecretStore : public SecretStore {
public:
    QCoro::Task<std::optional<QByteArray>> read(QString name) override
    {
        std::optional<QByteArray> secret;
        if (secrets.contains(name))
            secret = secrets.value(name);
        co_return secret;
    }
    QCoro::Task<void> write(QString name, QByteArray secret) override
    {
        ++writes;
        if (noKeyring)
            throw SecretStoreError(SecretStoreError::Reason::noKeyring, "no keyring is available");
        secrets.insert(name, secret);
        co_return;
    }
    QCoro::Task<void> clear(QString name) override
    {
        secrets.remove(name);
        co_return;
    }

    QHash<QString, QByteArray> secrets;
    bool noKeyring = false;
    int writes = 0;
};
