#include "backend/backend_client.h"

#include <QUrl>

#include <stdexcept>

BackendClient &BackendClient::instance()
{
    static BackendClient client;
    return client;
}

void BackendClient::initialize(const QString &url, const QString &anonKey)
{
    const QUrl parsed(url);
    // The anon key travels with every request, so the address must be a real
    // https endpoint (plain http only for a test server on this machine).
    const bool local = parsed.host() == QLatin1String("127.0.0.1") || parsed.host() == QLatin1String("localhost");
    if (!parsed.isValid() || parsed.host().isEmpty() || !(parsed.scheme() == QLatin1String("https") || (local && parsed.scheme() == QLatin1String("http"))))
        throw std::invalid_argument("the backend URL is not an https address");
    m_url = url;
    m_anonKey = anonKey;
    m_initialized = true;
}

void BackendClient::resetForTests()
{
    m_initialized = false;
    m_url.clear();
    m_anonKey.clear();
}
