#pragma once

#include <QCoroTask>

// The platform's Google sign-in client, of which only the local sign-out is
// used: the backend session is what signs the user in, and this only makes
// the account picker ask again next time.
class GoogleSignInClient {
public:
    virtual ~GoogleSignInClient() = default;
    virtual QCoro::Task<> signOut() = 0;
};

// This machine keeps no Google account: the sign-out has nothing to forget
// and only counts the calls.
class LocalGoogleSignInClient : public GoogleSignInClient {
public:
    QCoro::Task<> signOut() override
    {
        ++m_signOuts;
        co_return;
    }
    int signOuts() const { return m_signOuts; }

private:
    int m_signOuts = 0;
};
