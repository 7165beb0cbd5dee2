#pragma once

#include "data/services/auth/auth_service.h"
#include "ui/core/navigation/phone_screen_model.h"
#include "ui/features/account/view_models/account_services.h"

// What the sign-in and account screens' models share: their services, the
// screen's item and whether that screen is still shown.
class AccountScreenModel : public PhoneScreenModel {
    Q_OBJECT
    QML_ANONYMOUS
    // False in a build without a backend: the sign-in choices give way to
    // the sentence saying so, since no tap on them could ever work.
    Q_PROPERTY(bool accountsAvailable READ accountsAvailable CONSTANT)
    Q_PROPERTY(QString accountsUnavailableText READ accountsUnavailableText CONSTANT)

public:
    AccountScreenModel(AccountServices services, QObject *parent)
        : PhoneScreenModel(services.holds, parent), m_services(std::move(services))
    {
    }

    bool accountsAvailable() const { return !m_services.accountsAvailable || m_services.accountsAvailable(); }
    static QString accountsUnavailableText() { return AuthService::accountsUnavailableMessage(); }

protected:
    AccountServices m_services;
};
