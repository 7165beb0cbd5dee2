#pragma once

#include <memory>

#include <QCoroTask>

#include "data/repositories/iqamah_local_storage.h"

// Iqamah settings and the iqamah countdown.
class IqamahRepository {
public:
    explicit IqamahRepository(std::shared_ptr<IqamahLocalStorage> storage) : m_storage(std::move(storage)) {}
    virtual ~IqamahRepository() = default;

    // Keeps the phone's live iqamah countdown in step with the settings. The
    // desktop has no live countdown surface, so there is nothing to do there.
    virtual QCoro::Task<> syncLiveActivity() { co_return; }

private:
    std::shared_ptr<IqamahLocalStorage> m_storage;
};
