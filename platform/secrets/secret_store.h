#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

// A secret could not be kept: nothing was stored.
class SecretStoreError : public std::runtime_error {
public:
    enum class Reason {
        // The operating system refused to protect the bytes.
        protectFailed,
        // There is no keyring (secret service) to hold them.
        noKeyring,
        // The protected bytes could not be written.
        storeFailed,
    };
    SecretStoreError(Reason reason, const std::string &message) : std::runtime_error(message), m_reason(reason) {}
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// Secrets by name, readable only by the same user on the same machine and
// never stored in clear. Secrets and names never reach a log line.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // None when absent or unreadable (damaged, another user's, no keyring).
    virtual QCoro::Task<std::optional<QByteArray>> read(QString name) = 0;
    // Throws SecretStoreError; an earlier secret of the name stays then.
    virtual QCoro::Task<void> write(QString name, QByteArray secret) = 0;
    virtual QCoro::Task<void> clear(QString name) = 0;
};

// This platform's store: the data protection API of Windows (user scope,
// mixed with entropy) over the preferences store there; the desktop's secret
// service elsewhere.
std::shared_ptr<SecretStore> createSecretStore(const QByteArray &entropy);
