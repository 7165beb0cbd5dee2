#pragma once

#include <QString>

#include <QCoroTask>

#include "data/services/auth/sign_in_provider.h"

// Starts the browser sign-in. The finished sign-in arrives later, through the
// return link, as the backend client's signedIn event.
class AuthService {
public:
    AuthService() = delete;

    // True once the provider's authorization page is open in the browser
    // (not yet signed in), false when the launcher could not open it. Throws
    // the text "No internet connection. Please check your network." (as
    // std::runtime_error) when the device reports no connection, before
    // anything is opened; other failures (the backend client not
    // initialised) reach the caller. Uses the locator's ConnectivityService
    // and UrlLauncher and the process's backend client.
    static QCoro::Task<bool> signIn(SignInProvider provider);

    static QString noConnectionMessage() { return QStringLiteral("No internet connection. Please check your network."); }

private:
    static QCoro::Task<bool> _signInWithBrowser(QString provider);
};
