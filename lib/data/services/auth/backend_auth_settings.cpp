#include "data/services/auth/backend_auth_settings.h"

#include "secrets/secret_store.h"
#include "utils/debug_print.h"

namespace {

// Mixed into the Windows data protection of the session, so that another
// protected secret of the application cannot be passed off as it.
const QByteArray kSessionEntropy = QByteArrayLiteral("Miqvera.BackendSession.v1");

} // namespace

QString defaultAuthReturnUrl() { return QStringLiteral("miqvera://auth-callback"); }

BackendAuthOptions appBackendAuthOptions(const std::optional<QString> &returnUrl)
{
    BackendAuthOptions options;
    options.secrets = createSecretStore(kSessionEntropy);
    const QUrl configured(returnUrl.value_or(QString()).trimmed(), QUrl::StrictMode);
    if (returnUrl && configured.isValid() && !configured.scheme().isEmpty() && !configured.hasQuery()
        && !configured.hasFragment())
        options.returnUrl = configured;
    else
        options.returnUrl = QUrl(defaultAuthReturnUrl());
    options.debugLine = [](const QString &line) { debugPrint(line); };
    return options;
}
