/*
 * Lists the bookmark categories with the number of bookmarks in each, and runs opening, adding and
 * deleting a category. refresh() reads categories and counts together; the constructor, the return
 * from a category's screen and a completed write all go through it. The dialog buttons enter by
 * create() and remove(), whose coroutines await the write and its refresh and then close the
 * dialog. After a wait, the view model and the dialog are used only through a QPointer, since
 * either may be gone.
 */
#include "ui/features/bookmarks/view_models/bookmarks_view_model.h"

#include "data/repositories/bookmark_repository.h"
#include "ui/core/bookmark_category_glyph.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/content/view_models/library_home_navigator.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

int BookmarkCategoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant BookmarkCategoryListModel::data(const QModelIndex &index, int role) const
{
    // value() reaches this check too: a row out of range becomes an invalid index and gives an
    // empty value.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_categories.size())
        return {};
    const BookmarkCategory &category = m_categories.at(index.row());
    switch (Roles(role)) {
    case IdRole:
        return category.id;
    case NameRole:
        return category.name;
    case GlyphRole:
        return bookmarkCategoryGlyph(category.iconCodePoint);
    case CountTextRole:
        // A category missing from the counts reads "0 bookmarks".
        return BookmarksViewModel::countText(m_counts.value(category.id, 0));
    case DeletableRole:
        return !category.isDefault;
    }
    return {};
}

QHash<int, QByteArray> BookmarkCategoryListModel::roleNames() const
{
    return {{IdRole, "categoryId"}, {NameRole, "name"}, {GlyphRole, "glyph"}, {CountTextRole, "countText"},
            {DeletableRole, "deletable"}};
}

// Categories and counts change within one reset, so no view can pair a new category with an old
// count.
void BookmarkCategoryListModel::reset(QList<BookmarkCategory> categories, QHash<QString, int> counts)
{
    beginResetModel();
    m_categories = std::move(categories);
    m_counts = std::move(counts);
    endResetModel();
}

BookmarksViewModel::BookmarksViewModel(QObject *parent)
    : BookmarksViewModel(sl.get<BookmarkRepository>(), sl.get<LibraryHomeNavigator>(), parent)
{
}

BookmarksViewModel::BookmarksViewModel(std::shared_ptr<BookmarkRepository> repository,
                                       std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_navigator(std::move(navigator))
{
    // The list is filled during construction, so it has its rows before a view first reads it.
    refresh();
}

BookmarksViewModel::~BookmarksViewModel() = default;

QString BookmarksViewModel::countText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" bookmark") : QStringLiteral(" bookmarks"));
}

void BookmarksViewModel::refresh()
{
    // A store that cannot be read shows no categories rather than ending the application.
    QList<BookmarkCategory> categories;
    QHash<QString, int> counts;
    try {
        categories = m_repository->getCategories();
        // Each category costs one more read: five categories mean six calls to the repository.
        for (const BookmarkCategory &category : categories)
            counts.insert(category.id, int(m_repository->getBookmarksForCategory(category.id).size()));
    } catch (const std::exception &failure) {
        debugPrint(QStringLiteral("Bookmarks could not be read: ") + QString::fromUtf8(failure.what()));
        // The failure may come after the categories and some counts were read. Both are dropped,
        // so a half-read list is not shown.
        categories.clear();
        counts.clear();
    }
    // This copy serves bookmarkCountFor(). It is set before the list's reset, so whoever reacts to
    // the reset or to changed() finds matching counts.
    m_counts = counts;
    m_list.reset(categories, counts);
    emit changed();
}

bool BookmarksViewModel::canDelete(int row) const
{
    // An unknown row yields an empty value, which converts to false, so this also works as the
    // range check for remove().
    return m_list.value(row, BookmarkCategoryListModel::DeletableRole).toBool();
}

QString BookmarksViewModel::deleteTitle(int row) const
{
    return QStringLiteral("Delete \"") + m_list.value(row, BookmarkCategoryListModel::NameRole).toString()
           + QStringLiteral("\"?");
}

void BookmarksViewModel::openCategory(int row)
{
    if (row < 0 || row >= m_list.rowCount())
        return;
    const BookmarkCategory &category = m_list.categories().at(row);
    // category refers into the list, which a refresh replaces. The coroutine's own copies of id
    // and name stay valid through the wait.
    user_action::spawn(QStringLiteral("bookmark category failed"), openAndReload(category.id, category.name));
}

QCoro::Task<> BookmarksViewModel::openAndReload(QString id, QString name)
{
    QPointer<BookmarksViewModel> self(this);
    // The local shared pointer keeps the navigator alive during the push even if this view model
    // is destroyed.
    const std::shared_ptr<LibraryHomeNavigator> navigator = m_navigator;
    navigator->lightTick();
    QCoro::Task<> pushing = navigator->push(QStringLiteral("BookmarkCategoryScreen"),
                                            {{QStringLiteral("categoryId"), id}, {QStringLiteral("categoryName"), name}});
    co_await std::move(pushing);
    if (self)
        self->refresh();
}

QCoro::Task<bool> BookmarksViewModel::addCategory(QString name)
{
    const QString trimmed = name.trimmed();
    // A name of spaces only ends here with false, on which createIn() leaves the dialog open.
    if (trimmed.isEmpty())
        co_return false;
    QPointer<BookmarksViewModel> self(this);
    const std::shared_ptr<BookmarkRepository> repository = m_repository;
    QCoro::Task<> adding = repository->addCategory(trimmed, kNewCategoryIcon);
    // A failed write throws out of this wait, past both the refresh and the answer.
    co_await std::move(adding);
    if (self)
        self->refresh();
    // The answer is true even when the view model has gone, since the write itself succeeded.
    co_return true;
}

// Takes the id as given, with no look at whether the category is a default one; for the dialog's
// button that test is in remove().
QCoro::Task<> BookmarksViewModel::deleteCategory(QString categoryId)
{
    QPointer<BookmarksViewModel> self(this);
    const std::shared_ptr<BookmarkRepository> repository = m_repository;
    QCoro::Task<> deleting = repository->deleteCategory(categoryId);
    co_await std::move(deleting);
    if (self)
        self->refresh();
}

void BookmarksViewModel::create(const QString &name, QQuickItem *dialog)
{
    user_action::spawn(QStringLiteral("bookmark category not added"), createIn(name, dialog));
}

void BookmarksViewModel::remove(int row, QQuickItem *dialog)
{
    // Must come before the unchecked at(row) below, as it turns away rows out of range as well as
    // default categories.
    if (!canDelete(row))
        return;
    user_action::spawn(QStringLiteral("bookmark category not deleted"),
                 removeIn(m_list.categories().at(row).id, dialog));
}

// The dialog pointer becomes a QPointer at the call, so it turns null if the dialog is destroyed
// while the write runs.
QCoro::Task<> BookmarksViewModel::createIn(QString name, QPointer<QQuickItem> dialog)
{
    QCoro::Task<bool> adding = addCategory(std::move(name));
    // The wait is the left operand, so dialog is tested after the write and not before it.
    if (co_await std::move(adding) && dialog)
        PhoneNavigator::instance().closeModalOf(dialog);
}

QCoro::Task<> BookmarksViewModel::removeIn(QString id, QPointer<QQuickItem> dialog)
{
    QCoro::Task<> deleting = deleteCategory(std::move(id));
    // By the time this returns the list has been refreshed, so the dialog closes over the
    // shortened list.
    co_await std::move(deleting);
    if (dialog)
        PhoneNavigator::instance().closeModalOf(dialog);
}

MIQVERA_PHONE_ROUTE(Page, "BookmarksScreen", "qrc:/Miqvera/ui/features/bookmarks/views/BookmarksScreen.qml")
MIQVERA_PHONE_ROUTE(Page, "BookmarkCategoryScreen",
                    "qrc:/Miqvera/ui/features/bookmarks/views/BookmarkCategoryScreen.qml")
MIQVERA_PHONE_ROUTE(Dialog, "BookmarkAddCategoryDialog",
                    "qrc:/Miqvera/ui/features/bookmarks/views/BookmarkAddCategoryDialog.qml")
MIQVERA_PHONE_ROUTE(Dialog, "BookmarkDeleteCategoryDialog",
                    "qrc:/Miqvera/ui/features/bookmarks/views/BookmarkDeleteCategoryDialog.qml")

#include "moc_bookmarks_view_model.cpp"
