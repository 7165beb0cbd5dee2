/*
 * Keeps one category's bookmarks in a list model and runs the actions on its rows. Setting the
 * category, removing an item and coming back from a reader all end in refresh(), which reads the
 * repository, replaces the whole list and emits changed(). open() and remove() check the row and
 * start a coroutine. Such a coroutine can outlast the view model, so it holds its service by
 * shared pointer and tests a QPointer before it refreshes.
 */
#include "ui/features/bookmarks/view_models/bookmark_category_view_model.h"

#include <QPointer>

#include "data/repositories/bookmark_repository.h"
#include "ui/core/user_action.h"
#include "ui/features/content/services/reader_targets.h"
#include "ui/features/content/view_models/library_home_navigator.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

int BookmarkItemListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and a row has no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant BookmarkItemListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size())
        return {};
    const BookmarkItem &item = m_items.at(index.row());
    switch (Roles(role)) {
    case TitleRole:
        return item.title;
    case TypeLabelRole:
        return BookmarkCategoryViewModel::typeLabel(item.type);
    case CollectionRole:
        return item.collectionName;
    case OpensRole:
        return reader_targets::ofBookmark(item).has_value();
    }
    // A role outside the enum, such as Qt::DisplayRole, ends here with an empty value.
    return {};
}

QHash<int, QByteArray> BookmarkItemListModel::roleNames() const
{
    return {{TitleRole, "title"}, {TypeLabelRole, "typeLabel"}, {CollectionRole, "collectionName"}, {OpensRole, "opens"}};
}

// Views read every row again after the reset, so a row number taken before it may then mean
// another item.
void BookmarkItemListModel::reset(QList<BookmarkItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

BookmarkCategoryViewModel::BookmarkCategoryViewModel(QObject *parent)
    : BookmarkCategoryViewModel(sl.get<BookmarkRepository>(), sl.get<LibraryHomeNavigator>(), parent)
{
}

BookmarkCategoryViewModel::BookmarkCategoryViewModel(std::shared_ptr<BookmarkRepository> repository,
                                                     std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_navigator(std::move(navigator))
{
}

BookmarkCategoryViewModel::~BookmarkCategoryViewModel() = default;

void BookmarkCategoryViewModel::setCategoryId(const QString &id)
{
    if (id == m_categoryId)
        return;
    m_categoryId = id;
    refresh();
}

QString BookmarkCategoryViewModel::countText() const
{
    const int count = m_list.rowCount();
    // Only 1 takes the singular, so an empty category reads "0 saved items".
    return QString::number(count) + (count == 1 ? QStringLiteral(" saved item") : QStringLiteral(" saved items"));
}

QString BookmarkCategoryViewModel::typeLabel(const QString &type)
{
    if (type == QLatin1String("hadith"))
        return QStringLiteral("Hadith");
    if (type == QLatin1String("dua"))
        return QStringLiteral("Dua");
    if (type == QLatin1String("feeling_dua"))
        return QStringLiteral("Feeling Dua");
    // A type with no label above is shown as it is stored.
    return type;
}

void BookmarkCategoryViewModel::refresh()
{
    QList<BookmarkItem> items;
    // Without a category the repository is not asked. A failed read is logged and leaves the list
    // empty, so items of the previous category do not stay on screen.
    try {
        if (!m_categoryId.isEmpty())
            items = m_repository->getBookmarksForCategory(m_categoryId);
    } catch (const std::exception &failure) {
        debugPrint(QStringLiteral("Bookmarks could not be read: ") + QString::fromUtf8(failure.what()));
    }
    m_list.reset(items);
    emit changed();
}

void BookmarkCategoryViewModel::open(int row)
{
    if (row < 0 || row >= m_list.rowCount())
        return;
    const std::optional<ReaderTarget> target = reader_targets::ofBookmark(m_list.items().at(row));
    // An item with no reader target does nothing, not even the tick. OpensRole makes the same
    // lookup, so a view can tell beforehand.
    if (!target)
        return;
    m_navigator->lightTick();
    // The coroutine takes route and arguments by value, because target is gone once open()
    // returns.
    user_action::spawn(QStringLiteral("bookmark reader failed"), openReader(target->route, target->args));
}

QCoro::Task<> BookmarkCategoryViewModel::openReader(QString route, QVariantMap args)
{
    QPointer<BookmarkCategoryViewModel> self(this);
    const std::shared_ptr<LibraryHomeNavigator> navigator = m_navigator;
    QCoro::Task<> reading = navigator->push(std::move(route), std::move(args));
    co_await std::move(reading);
    // The wait lasts until the navigator's push completes, and this view model may have been
    // destroyed by then.
    if (self)
        self->refresh();
}

void BookmarkCategoryViewModel::remove(int row)
{
    if (row < 0 || row >= m_list.rowCount())
        return;
    const BookmarkItem item = m_list.items().at(row);
    // The content id and type are passed rather than the row, which a refresh during the removal
    // could give to another item.
    user_action::spawn(QStringLiteral("bookmark not removed"), removeBookmark(item.contentId, item.type));
}

QCoro::Task<> BookmarkCategoryViewModel::removeBookmark(QString contentId, QString type)
{
    QPointer<BookmarkCategoryViewModel> self(this);
    const std::shared_ptr<BookmarkRepository> repository = m_repository;
    QCoro::Task<> removing = repository->removeBookmark(std::move(contentId), std::move(type));
    // If the removal throws, the refresh below is skipped and the list stays as it was.
    co_await std::move(removing);
    if (self)
        self->refresh();
}

#include "moc_bookmark_category_view_model.cpp"
