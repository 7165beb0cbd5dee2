#pragma once

#include "ui/core/navigation/phone_screen_model.h"
#include "ui/features/account/view_models/account_services.h"

// What the sign-in and account screens' models share: their services, the
// screen's item and whether that screen is still shown.
class AccountScreenModel : public PhoneScreenModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    AccountScreenModel(AccountServices services, QObject *parent)
        : PhoneScreenModel(services.holds, parent), m_services(std::move(services))
    {
    }

protected:
    AccountServices m_services;
};
