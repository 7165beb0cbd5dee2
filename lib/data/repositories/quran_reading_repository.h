#pragma once

#include <memory>
#include "data/repositories/quran_reading_local_storage.h"
#include "utils/clock.h"

// Reading progress and sessions of the Quran reader.
class QuranReadingRepository {
public:
    QuranReadingRepository(std::shared_ptr<QuranReadingLocalStorage> storage, const Clock &clock)
        : m_storage(std::move(storage)), m_clock(clock)
    {
    }
    virtual ~QuranReadingRepository() = default;

private:
    std::shared_ptr<QuranReadingLocalStorage> m_storage;
    const Clock &m_clock;
};
