#pragma once

#include <memory>

#include <QCoroTask>

#include "data/repositories/bookmark_local_storage.h"
#include "utils/clock.h"

// The user's bookmarks and their categories, in the box "bookmarks".
class BookmarkRepository {
public:
    explicit BookmarkRepository(std::shared_ptr<BookmarkLocalStorage> storage,
                                const Clock &clock = SystemClock::instance())
        : m_storage(std::move(storage)), m_clock(clock)
    {
    }
    virtual ~BookmarkRepository() = default;

    // On an empty box, puts the two default categories ("favorites", then
    // "read_later") with one shared creation time. Any entry at all, of either
    // kind, suppresses the seed.
    virtual QCoro::Task<> seedDefaultsIfNeeded();

private:
    std::shared_ptr<BookmarkLocalStorage> m_storage;
    const Clock &m_clock;
};
