#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

#include "data/services/phone/push_messaging.h"

// A push service that is readied or fails as the test says, counting the tries.
class FakePushMessaging : public PushMessaging {
public:
    std::optional<QString> failure;
    int initializations = 0;

    QCoro::Task<> initialize() override
    {
        ++initializations;
        if (failure)
            throw std::runtime_error(failure->toStdString());
        co_return;
    }
};
