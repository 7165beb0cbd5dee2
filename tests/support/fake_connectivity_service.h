#pragma once

#include <QStringList>

#include "data/services/auth/connectivity_service.h"

// Answers the kinds of connection the test sets.
class FakeConnectivityService : public ConnectivityService {
public:
    QCoro::Task<QStringList> checkConnectivity() override
    {
        ++checks;
        const QStringList answer = kinds;
        co_return answer;
    }

    QStringList kinds{QStringLiteral("wifi")};
    int checks = 0;
};
