#include "ui/features/account/view_models/sign_in_errors.h"

namespace {

// The shared part of both screens' choice, or an empty text when neither
// applies.
QString commonFailureMessage(const QString &error)
{
    if (error.contains(QLatin1String("No internet")))
        return error;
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

QString sheetFailureMessage(const QString &error)
{
    const QString common = commonFailureMessage(error);
    return common.isEmpty() ? QStringLiteral("Sign-in failed. Please try again.") : common;
}
