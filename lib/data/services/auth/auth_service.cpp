#include "data/services/auth/auth_service.h"

#include <stdexcept>

#include "backend/backend_client.h"
#include "data/services/auth/connectivity_service.h"
#include "data/services/url_launcher.h"
#include "utils/service_locator.h"

QString backendProviderOf(SignInProvider provider)
{
    return provider == SignInProvider::apple ? QStringLiteral("apple") : QStringLiteral("google");
}

QString toString(SignInProvider provider) { return QStringLiteral("SignInProvider.") + backendProviderOf(provider); }

QCoro::Task<bool> AuthService::signIn(SignInProvider provider)
{
    const auto connectivity = sl.get<ConnectivityService>();
    QCoro::Task<QStringList> checking = connectivity->checkConnectivity();
    const QStringList kinds = co_await checking;
    if (kinds.contains(QStringLiteral("none")))
        throw std::runtime_error(noConnectionMessage().toStdString());
    QCoro::Task<bool> opening = _signInWithBrowser(backendProviderOf(provider));
    const bool opened = co_await opening;
    co_return opened;
}

QCoro::Task<bool> AuthService::_signInWithBrowser(QString provider)
{
    const QUrl address = BackendClient::instance().getOAuthSignInUrl(provider);
    const bool opened = sl.get<UrlLauncher>()->openExternal(address);
    co_return opened;
}
