#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include <QCoroTask>

#include "box_store/box_key.h"
#include "data/repositories/bookmark_local_storage.h"
#include "domain/models/bookmark.h"
#include "utils/clock.h"

// The user's bookmarks and their categories, in the box "bookmarks".
//
// Reads are synchronous over the open box and see every completed write; the
// Quran reader asks isBookmarked for every ayah row it builds, so the scans
// read values in place and copy only what they answer. Writes are tasks that
// end when the box has applied them; no operation catches anything, so a box
// that is not open, or a put that fails, reaches the caller.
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

    // Every category entry ("favorites", "read_later", "category_…" keys
    // holding a category), oldest first; equal times keep key order.
    QList<BookmarkCategory> getCategories() const;
    bool isBookmarked(const QString &contentId, const QString &type) const;
    // The category's items, newest first.
    QList<BookmarkItem> getBookmarksForCategory(const QString &categoryId) const;

    // Puts a new item under a fresh "bookmark_…" key; neither an equal item
    // nor the category's existence is checked. The analytics event follows
    // the completed put and is not waited for.
    QCoro::Task<> addBookmark(QString categoryId, QString collectionName, QString contentId, QString title,
                              QString type);
    // Deletes only the oldest item with this content id and type, if any.
    QCoro::Task<> removeBookmark(QString contentId, QString type);
    // Puts a user category under a fresh "category_…" key; the name as given.
    QCoro::Task<> addCategory(QString name, qint64 iconCodePoint);
    // Moves the category's items to "favorites" (each otherwise unchanged),
    // then deletes the category: a stop midway never leaves an item whose
    // category is gone.
    QCoro::Task<> deleteCategory(QString categoryId);

private:
    // The key of the oldest item with this content id and type.
    const BoxKey *findBookmark(const QString &contentId, const QString &type) const;
    // prefix + decimal milliseconds: the clock's reading, or one past the last
    // id handed out when the clock has not moved on, and never a key the box
    // already holds. Two saves in one millisecond both stay.
    QString newId(const QString &prefix);

    std::shared_ptr<BookmarkLocalStorage> m_storage;
    const Clock &m_clock;
    qint64 m_lastIdMs = 0;
};
