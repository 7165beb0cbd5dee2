#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "box_store/box_store.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "domain/models/bookmark_adapters.h"
#include "task_wait.h"

// A box store of the test's own in folder, with the bookmark box and any
// others named, made the shared store (the caller clears it when done).
inline std::unique_ptr<BoxStore> openSharedBookmarkBoxes(const QString &folder, const QStringList &otherBoxes = {})
{
    auto boxes = std::make_unique<BoxStore>(folder);
    boxes->registerAdapter(std::make_unique<BookmarkItemAdapter>());
    boxes->registerAdapter(std::make_unique<BookmarkCategoryAdapter>());
    boxes->openBox(QStringLiteral("bookmarks"));
    for (const QString &name : otherBoxes)
        boxes->openBox(name);
    BoxStore::setShared(boxes.get());
    return boxes;
}

// A bookmark repository over the shared store, with its default collections.
inline std::shared_ptr<BookmarkRepository> seededBookmarks()
{
    auto bookmarks = std::make_shared<BookmarkRepository>(std::make_shared<BookmarkLocalStorage>());
    runTask(bookmarks->seedDefaultsIfNeeded());
    return bookmarks;
}
