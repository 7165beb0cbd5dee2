#pragma once

#include <QCoroTask>

#include <stdexcept>

// The push-message service of the phone editions.
class PushMessaging {
public:
    virtual ~PushMessaging() = default;
    // Readies the service; throws when there is none to ready.
    virtual QCoro::Task<> initialize() = 0;
};

// No push service reaches this machine: readying it always fails, and says so.
class LocalPushMessaging : public PushMessaging {
public:
    QCoro::Task<> initialize() override
    {
        throw std::runtime_error("no push service on this machine");
        co_return;
    }
};
