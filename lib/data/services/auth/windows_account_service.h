#pragma once

#include <QCoroTask>

#include <functional>
#include <utility>

// The desktop Preferences' account service: it signs out through the
// operation it is given (the backend client's sign-out).
class WindowsAccountService {
public:
    using SignOut = std::function<QCoro::Task<>()>;
    explicit WindowsAccountService(SignOut signOut) : m_signOut(std::move(signOut)) {}

    // Completes when signed out; the operation's failure reaches the caller.
    // Nothing local is cleared here.
    QCoro::Task<> signOut();

private:
    SignOut m_signOut;
};
