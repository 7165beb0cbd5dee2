/*
 * Shares ownership of the travel-mode storage handed to it, which therefore lives at least as long
 * as the repository.
 */
#pragma once

#include <memory>
#include "data/repositories/travel_mode_local_storage.h"

// Travel mode: home location and Qasr eligibility.
class TravelModeRepository {
public:
    explicit TravelModeRepository(std::shared_ptr<TravelModeLocalStorage> storage)
        : m_storage(std::move(storage))
    {
    }
    virtual ~TravelModeRepository() = default;

private:
    std::shared_ptr<TravelModeLocalStorage> m_storage;
};
