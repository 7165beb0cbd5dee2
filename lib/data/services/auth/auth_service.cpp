/*
 * Starts a sign-in through a chain of checks that runs from cheapest to costliest: a configured
 * backend, the device's own report of a connection, then a real request to the backend. The first
 * check that fails throws its user-facing text, so the browser opens only after all three have
 * passed. No session comes back from here, only whether the launcher opened the page.
 */
#include "data/services/auth/auth_service.h"

#include <chrono>
#include <stdexcept>

#include "backend/backend_client.h"
#include "data/services/auth/connectivity_service.h"
#include "data/services/url_launcher.h"
#include "http/http_client.h"
#include "utils/service_locator.h"

QString backendProviderOf(SignInProvider provider)
{
    return provider == SignInProvider::apple ? QStringLiteral("apple") : QStringLiteral("google");
}

QString toString(SignInProvider provider) { return QStringLiteral("SignInProvider.") + backendProviderOf(provider); }

bool AuthService::accountsAvailable() { return BackendClient::instance().isInitialized(); }

QCoro::Task<bool> AuthService::signIn(SignInProvider provider)
{
    if (!accountsAvailable())
        throw std::runtime_error(accountsUnavailableMessage().toStdString());
    const auto connectivity = sl.get<ConnectivityService>();
    QCoro::Task<QStringList> checking = connectivity->checkConnectivity();
    const QStringList kinds = co_await checking;
    // Only an explicit "none" stops the sign-in; "other" goes on to the probe, which settles
    // whether the backend can be reached.
    if (kinds.contains(QStringLiteral("none")))
        throw std::runtime_error(noConnectionMessage().toStdString());
    QCoro::Task<bool> probing = backendAnswers();
    if (!co_await probing)
        throw std::runtime_error(unreachableMessage().toStdString());
    QCoro::Task<bool> opening = _signInWithBrowser(backendProviderOf(provider));
    const bool opened = co_await opening;
    co_return opened;
}

QCoro::Task<bool> AuthService::backendAnswers()
{
    // Long enough for a slow network, short enough that the button does not
    // seem to hang.
    constexpr std::chrono::milliseconds kProbeDeadline{10000};
    const QUrl base(BackendClient::instance().url());
    HttpClient::Options options;
    // Plain http is allowed only when the configured backend itself is on loopback, as with a
    // local development server.
    options.allowLoopbackHttp = HttpClient::isLoopbackHost(base.host());
    HttpClient http(options);
    HttpRequest request;
    request.method = "GET";
    request.url = QUrl(base.toString() + QStringLiteral("/auth/v1/health"));
    request.maxResponseBytes = 64 * 1024;
    request.deadline = kProbeDeadline;
    try {
        QCoro::Task<HttpResponse> asking = http.send(std::move(request));
        // The response is dropped, since its arrival is the whole answer. An HttpError becomes
        // false; any other exception passes through to signIn's caller.
        co_await asking;
        co_return true;
    } catch (const HttpError &) {
        co_return false;
    }
}

QCoro::Task<bool> AuthService::_signInWithBrowser(QString provider)
{
    const QUrl address = BackendClient::instance().getOAuthSignInUrl(provider);
    const bool opened = sl.get<UrlLauncher>()->openExternal(address);
    co_return opened;
}
