#pragma once

#include <QCoroTask>

#include <memory>
#include "data/repositories/quran_reading_local_storage.h"
#include "domain/models/quran_reading_progress.h"
#include "utils/clock.h"

// Reading progress and sessions of the Quran reader.
class QuranReadingRepository {
public:
    QuranReadingRepository(std::shared_ptr<QuranReadingLocalStorage> storage, const Clock &clock)
        : m_storage(std::move(storage)), m_clock(clock)
    {
    }
    virtual ~QuranReadingRepository() = default;

    // The reading progress. The reader does not record verses yet, so this is
    // a new progress: the default goal and no days.
    virtual QCoro::Task<QuranReadingProgress> load()
    {
        const QuranReadingProgress progress;
        co_return progress;
    }

private:
    std::shared_ptr<QuranReadingLocalStorage> m_storage;
    const Clock &m_clock;
};
