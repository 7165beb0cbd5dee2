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
    // (not yet signed in), false when the launcher could not open it. Before
    // anything is opened it throws (as std::runtime_error) the text of
    // accountsUnavailableMessage in a build without a backend, of
    // noConnectionMessage when the device reports no connection, and of
    // unreachableMessage when the backend does not answer. Uses the
    // locator's ConnectivityService and UrlLauncher and the process's
    // backend client.
    static QCoro::Task<bool> signIn(SignInProvider provider);

    static QString noConnectionMessage() { return QStringLiteral("No internet connection. Please check your network."); }
    // A build without a backend: no retry can help, so it is said plainly.
    static QString accountsUnavailableMessage() { return QStringLiteral("Accounts are not available in this build."); }
    // A backend that is configured but does not answer.
    static QString unreachableMessage()
    {
        return QStringLiteral("The account service cannot be reached. Please check your connection and try again.");
    }
    // Whether this build has a backend to sign in to.
    static bool accountsAvailable();

private:
    static QCoro::Task<bool> _signInWithBrowser(QString provider);
    // Whether the backend answers at all (any status will do): a browser sent
    // to an address that does not answer would only show its own error.
    static QCoro::Task<bool> backendAnswers();
};
