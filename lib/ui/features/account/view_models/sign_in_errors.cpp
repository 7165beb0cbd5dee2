#include "ui/features/account/view_models/sign_in_errors.h"

#include "data/services/auth/auth_service.h"

namespace {

// The shared part of both screens' choice, or an empty text when neither
// applies.
QString commonFailureMessage(const QString &error)
{
    // Sentences of the sign-in service's own, which say what to do.
    for (const QString &own : {AuthService::noConnectionMessage(), AuthService::accountsUnavailableMessage(),
                               AuthService::unreachableMessage()}) {
        if (error.contains(own))
            return own;
    }
    if (error.contains(QLatin1String("No internet")))
        return error;
    // The backend client's own words for a build without a backend.
    if (error.contains(QLatin1String("backend client is not initialised")))
        return AuthService::accountsUnavailableMessage();
    if (error.contains(QLatin1String("network_error")))
        return QStringLiteral("Network error. Please check your connection.");
    return {};
}

} // namespace

QString loginFailureMessage(const QString &error)
{
    const QString common = commonFailureMessage(error);
    if (!common.isEmpty())
        return common;
    if (error.contains(QLatin1String("sign_in_failed")))
        return QStringLiteral("Sign-In failed. Please try again.");
    return QStringLiteral("Login Failed");
}

QString accountFailureSentence(const QString &error) { return commonFailureMessage(error); }

QString sheetFailureMessage(const QString &error)
{
    const QString common = commonFailureMessage(error);
    return common.isEmpty() ? QStringLiteral("Sign-in failed. Please try again.") : common;
}
