#include "data/repositories/bookmark_repository.h"

#include "box_store/box_store.h"
#include "domain/models/bookmark.h"

QCoro::Task<> BookmarkRepository::seedDefaultsIfNeeded()
{
    Box &box = m_storage->box();
    if (!box.isEmpty())
        co_return;
    const QDateTime now = m_clock.now();
    box.put(QStringLiteral("favorites"),
            QVariant::fromValue(BookmarkCategory{QStringLiteral("favorites"), QStringLiteral("Favorites"), 0xE5F9, true, now}));
    box.put(QStringLiteral("read_later"),
            QVariant::fromValue(BookmarkCategory{QStringLiteral("read_later"), QStringLiteral("Read Later"), 0xE556, true, now}));
}
