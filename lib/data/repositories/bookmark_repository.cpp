/*
 * Keeps bookmarks and categories side by side in one box, so reads tell them apart by the type of
 * the value and, for categories, also by the key. No entry is cached: each operation asks the
 * storage for the box and scans or writes it. New records go under keys from newId and carry that
 * key as their id, which lets deleteCategory write a moved item back in place.
 */
#include "data/repositories/bookmark_repository.h"

#include <algorithm>

#include "box_store/box_store.h"
#include "data/services/diagnostics/analytics_service.h"

namespace {

const QString kFavorites = QStringLiteral("favorites");
const QString kReadLater = QStringLiteral("read_later");

// The record a value holds, in place, or null when it holds another type.
template <typename T>
const T *recordIn(const QVariant &value)
{
    // The type must match exactly; nothing is converted. The pointer leads into the given value,
    // so it is good only while that value lives unchanged.
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<const T *>(value.constData()) : nullptr;
}

bool isCategoryKey(const BoxKey &key)
{
    // Integer keys are ruled out before the key is read as text.
    if (key.isInt())
        return false;
    const QString text = key.toString();
    return text == kFavorites || text == kReadLater || text.startsWith(QLatin1String("category_"));
}

} // namespace

QCoro::Task<> BookmarkRepository::seedDefaultsIfNeeded()
{
    Box &box = m_storage->box();
    if (!box.isEmpty())
        co_return;
    // One reading serves both records: with equal times the stable sort in getCategories leaves
    // them in key order, favorites before read_later.
    const QDateTime now = m_clock.now();
    box.put(kFavorites, QVariant::fromValue(BookmarkCategory{kFavorites, QStringLiteral("Favorites"), 0xE5F9, true, now}));
    box.put(kReadLater,
            QVariant::fromValue(BookmarkCategory{kReadLater, QStringLiteral("Read Later"), 0xE556, true, now}));
}

QList<BookmarkCategory> BookmarkRepository::getCategories() const
{
    QList<BookmarkCategory> categories;
    for (const auto &[key, value] : m_storage->box().entries()) {
        if (!isCategoryKey(key))
            continue;
        if (const auto *category = recordIn<BookmarkCategory>(value))
            categories.append(*category);
    }
    std::stable_sort(categories.begin(), categories.end(),
                     [](const BookmarkCategory &a, const BookmarkCategory &b) { return a.createdAt < b.createdAt; });
    return categories;
}

// The pointer leads into the box's own entries, so copy the key before changing the box. The first
// match is the oldest because keys are scanned in order and end in growing milliseconds.
const BoxKey *BookmarkRepository::findBookmark(const QString &contentId, const QString &type) const
{
    for (const auto &[key, value] : m_storage->box().entries()) {
        const auto *item = recordIn<BookmarkItem>(value);
        if (item && item->contentId == contentId && item->type == type)
            return &key;
    }
    return nullptr;
}

bool BookmarkRepository::isBookmarked(const QString &contentId, const QString &type) const
{
    return findBookmark(contentId, type) != nullptr;
}

QList<BookmarkItem> BookmarkRepository::getBookmarksForCategory(const QString &categoryId) const
{
    QList<BookmarkItem> items;
    for (const auto &[key, value] : m_storage->box().entries()) {
        const auto *item = recordIn<BookmarkItem>(value);
        if (item && item->categoryId == categoryId)
            items.append(*item);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const BookmarkItem &a, const BookmarkItem &b) { return a.createdAt > b.createdAt; });
    return items;
}

QString BookmarkRepository::newId(const QString &prefix)
{
    const Box &box = m_storage->box();
    // With a last id of 1000 and the clock still at 1000, the search starts at 1001; if the box
    // holds that key, 1002 is taken. The loop matters after a restart, when m_lastIdMs is 0 again
    // but older keys remain.
    qint64 ms = std::max(m_clock.now().toMSecsSinceEpoch(), m_lastIdMs + 1);
    while (box.containsKey(prefix + QString::number(ms)))
        ++ms;
    m_lastIdMs = ms;
    return prefix + QString::number(ms);
}

QCoro::Task<> BookmarkRepository::addBookmark(QString categoryId, QString collectionName, QString contentId,
                                              QString title, QString type)
{
    Box &box = m_storage->box();
    const QString id = newId(QStringLiteral("bookmark_"));
    // The type is copied while the other texts are moved, because the analytics event below still
    // needs it.
    box.put(id, QVariant::fromValue(BookmarkItem{id, type, std::move(contentId), std::move(categoryId),
                                                 std::move(title), std::move(collectionName), m_clock.now()}));
    AnalyticsService::logBookmarkAdded(type);
    co_return;
}

QCoro::Task<> BookmarkRepository::removeBookmark(QString contentId, QString type)
{
    if (const BoxKey *key = findBookmark(contentId, type)) {
        const BoxKey found = *key; // the entry goes away under the reference
        m_storage->box().remove(found);
    }
    co_return;
}

QCoro::Task<> BookmarkRepository::addCategory(QString name, qint64 iconCodePoint)
{
    Box &box = m_storage->box();
    const QString id = newId(QStringLiteral("category_"));
    box.put(id, QVariant::fromValue(BookmarkCategory{id, std::move(name), iconCodePoint, false, m_clock.now()}));
    co_return;
}

QCoro::Task<> BookmarkRepository::deleteCategory(QString categoryId)
{
    Box &box = m_storage->box();
    // The list holds copies, so the puts inside the loop do not disturb the walk over it.
    for (BookmarkItem item : getBookmarksForCategory(categoryId)) {
        item.categoryId = kFavorites;
        // Copied beforehand, since the next call moves the item away and the order in which
        // arguments are evaluated is not fixed.
        const QString key = item.id;
        box.put(key, QVariant::fromValue(std::move(item)));
    }
    box.remove(categoryId);
    co_return;
}
