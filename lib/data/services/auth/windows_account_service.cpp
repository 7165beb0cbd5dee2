/*
 * Awaits the injected sign-out operation, throwing std::logic_error if it is empty.
 */
#include "data/services/auth/windows_account_service.h"

#include <stdexcept>

QCoro::Task<> WindowsAccountService::signOut()
{
    if (!m_signOut)
        throw std::logic_error("no sign-out operation");
    QCoro::Task<> signingOut = m_signOut();
    co_await signingOut;
}
