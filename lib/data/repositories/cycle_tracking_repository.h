#pragma once

#include <memory>
#include "data/repositories/cycle_local_storage.h"

// Rest periods that pause streaks.
class CycleTrackingRepository {
public:
    explicit CycleTrackingRepository(std::shared_ptr<CycleLocalStorage> storage)
        : m_storage(std::move(storage))
    {
    }
    virtual ~CycleTrackingRepository() = default;

private:
    std::shared_ptr<CycleLocalStorage> m_storage;
};
