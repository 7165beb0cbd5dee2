#pragma once

#include <QString>

// The hosted-backend client of the process. It is initialised once with the
// backend's address and public client key; until then every backend feature
// fails with "not initialised".
class BackendClient {
public:
    static BackendClient &instance();

    void initialize(const QString &url, const QString &anonKey);
    bool isInitialized() const { return m_initialized; }
    QString url() const { return m_url; }

    // Tests only.
    void resetForTests();

private:
    BackendClient() = default;
    bool m_initialized = false;
    QString m_url;
    QString m_anonKey;
};
