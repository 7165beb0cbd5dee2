/*
 * Keeps a copy of the stored categories, items and enabled ids, and builds the management screen's
 * rows from it. User actions start as spawned coroutines that ask through the dialogs, write to
 * the repository and then read the stored state back, so the lists are not patched by hand. Each
 * coroutine that suspends holds a guarded pointer to the model and its own share of the services
 * it needs, since the screen may close during any wait. After a wait the pointer is checked before
 * members are touched.
 */
#include "ui/features/tasbih/view_models/tasbih_management_view_model.h"

#include <QPointer>

#include "data/repositories/tasbih_repository.h"
#include "data/services/phone/haptics.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/tasbih/view_models/tasbih_category_form.h"
#include "ui/features/tasbih/view_models/tasbih_dialogs.h"
#include "ui/features/tasbih/view_models/tasbih_icons.h"
#include "ui/features/tasbih/view_models/tasbih_item_form.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

TasbihManagementViewModel::TasbihManagementViewModel(QObject *parent)
    : TasbihManagementViewModel(sl.get<TasbihRepository>(), sl.get<Haptics>(), std::make_shared<PhoneTasbihDialogs>(),
                                SystemClock::instance(), parent)
{
    // Loading starts only here; whoever uses the other constructor has to start it.
    reload();
}

TasbihManagementViewModel::TasbihManagementViewModel(std::shared_ptr<TasbihRepository> repository,
                                                     std::shared_ptr<Haptics> haptics,
                                                     std::shared_ptr<TasbihDialogs> dialogs, const Clock &clock,
                                                     QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_haptics(std::move(haptics)),
      m_dialogs(std::move(dialogs)), m_clock(clock)
{
}

TasbihManagementViewModel::~TasbihManagementViewModel() = default;

// A value that is neither of the two tabs is ignored, so add can treat whatever is not the items
// tab as the categories tab.
void TasbihManagementViewModel::setCurrentTab(int tab)
{
    if (tab == m_currentTab || (tab != kCategoriesTab && tab != kItemsTab))
        return;
    m_currentTab = tab;
    emit changed();
}

void TasbihManagementViewModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit changed();
}

// Goes through all items once per category. Enabled means listed in m_enabledIds, not the item's
// own flag: three items with two of them listed give "2/3 items enabled".
QList<TasbihCategoryRow> TasbihManagementViewModel::categoryRows() const
{
    QList<TasbihCategoryRow> rows;
    for (const TasbihCategory &category : m_categories) {
        qsizetype total = 0;
        qsizetype enabled = 0;
        for (const TasbihItem &item : m_items) {
            if (item.categoryId != category.id)
                continue;
            ++total;
            enabled += m_enabledIds.contains(item.id);
        }
        rows.append({category.id, category.name, tasbihIconGlyph(category.icon),
                     QStringLiteral("%1/%2 items enabled").arg(enabled).arg(total)});
    }
    return rows;
}

QList<TasbihItemRow> TasbihManagementViewModel::itemRows() const
{
    QList<TasbihItemRow> rows;
    for (const TasbihItem &item : m_items) {
        const TasbihCategory *category = findCategory(item.categoryId);
        // An item whose category is gone shows its target alone, under the
        // default glyph.
        QString detail = QStringLiteral("%1 times").arg(item.targetCount);
        if (category)
            detail += QStringLiteral(" • ") + category->name;
        rows.append({item.id, item.name, item.arabicText, tasbihIconGlyph(category ? category->icon : QString()), detail,
                     m_enabledIds.contains(item.id)});
    }
    return rows;
}

// The pointer leads into m_items and dangles once a load replaces that list, so callers copy what
// they need before they suspend.
const TasbihItem *TasbihManagementViewModel::findItem(const QString &id) const
{
    for (const TasbihItem &item : m_items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

const TasbihCategory *TasbihManagementViewModel::findCategory(const QString &id) const
{
    for (const TasbihCategory &category : m_categories) {
        if (category.id == id)
            return &category;
    }
    return nullptr;
}

QString TasbihManagementViewModel::deleteItemTitle(const TasbihItem &item) { return QStringLiteral("Delete ") + item.name; }

QString TasbihManagementViewModel::deleteItemMessage()
{
    return QStringLiteral("Are you sure you want to delete this tasbih? This action cannot be undone.");
}

QString TasbihManagementViewModel::deleteCategoryTitle(const TasbihCategory &category)
{
    return QStringLiteral("Delete ") + category.name;
}

// An empty category gets the short question; with 3 items the text says that it contains 3 and
// that they go too.
QString TasbihManagementViewModel::deleteCategoryMessage(qsizetype itemCount)
{
    if (itemCount <= 0)
        return QStringLiteral("Are you sure you want to delete this category?");
    return QStringLiteral("This category contains %1 tasbih(s). Deleting the category will also delete all its "
                          "tasbihs. Are you sure?")
        .arg(itemCount);
}

// Failures are recorded for the view and also thrown on, so a caller awaiting this stops there and
// the spawning helper gets the error.
QCoro::Task<> TasbihManagementViewModel::loadData()
{
    QPointer<TasbihManagementViewModel> self(this);
    const std::shared_ptr<TasbihRepository> repository = m_repository;
    m_failed = false;
    m_loading = true;
    emit changed();
    try {
        // The defaults are set up before the reads, so a first start already lists them.
        co_await repository->initializeDefaultData();
        QList<TasbihCategory> categories = co_await repository->getCategories();
        QList<TasbihItem> items = co_await repository->getItems();
        QStringList enabled = co_await repository->getEnabledItemIds();
        if (!self)
            co_return;
        // The three lists are replaced together after the last read, with no wait in between. A
        // load that fails halfway leaves the old lists intact, and rows never mix old items with
        // new enabled ids.
        m_categories = std::move(categories);
        m_items = std::move(items);
        m_enabledIds = std::move(enabled);
    } catch (...) {
        // The model is gone, so no member may be written; the error still travels on.
        if (!self)
            throw;
        // Left as it was stored: the error state offers a retry.
        m_failed = true;
        m_loading = false;
        emit changed();
        throw;
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<> TasbihManagementViewModel::toggleItemEnabled(QString id)
{
    QPointer<TasbihManagementViewModel> self(this);
    const std::shared_ptr<TasbihRepository> repository = m_repository;
    co_await repository->toggleItemEnabled(id);
    // The ids are read back rather than flipped here, so the switch shows what the repository
    // holds, and a failed toggle leaves the rows unchanged.
    QStringList enabled = co_await repository->getEnabledItemIds();
    if (!self)
        co_return;
    m_enabledIds = std::move(enabled);
    emit changed();
    m_haptics->lightImpact();
}

QCoro::Task<> TasbihManagementViewModel::confirmDeleteItem(QString id)
{
    const TasbihItem *item = findItem(id);
    if (!item)
        co_return;
    QPointer<TasbihManagementViewModel> self(this);
    const std::shared_ptr<TasbihRepository> repository = m_repository;
    const std::shared_ptr<TasbihDialogs> dialogs = m_dialogs;
    // The item pointer is last used here, for the texts. While the dialog is open a reload may
    // replace the list, so from then on only the id counts.
    QCoro::Task<std::optional<bool>> asking = dialogs->confirm(deleteItemTitle(*item), deleteItemMessage());
    const std::optional<bool> confirmed = co_await std::move(asking);
    // Cancel gives false and a dismissal gives no value; both differ from true and end the
    // deletion.
    if (!self || confirmed != true)
        co_return;
    co_await repository->deleteItem(id);
    if (!self)
        co_return;
    // The tick comes after the reload, so a failed delete or a failed load gives none.
    co_await loadData();
    if (self)
        m_haptics->mediumImpact();
}

QCoro::Task<> TasbihManagementViewModel::confirmDeleteCategory(QString id)
{
    const TasbihCategory *found = findCategory(id);
    if (!found)
        co_return;
    // Copied, along with the item ids below, because the lists may change while the question is
    // open. The number in the question is thus exactly the number of items deleted after a yes.
    const TasbihCategory category = *found;
    QStringList itemIds;
    for (const TasbihItem &item : m_items) {
        if (item.categoryId == id)
            itemIds.append(item.id);
    }
    QPointer<TasbihManagementViewModel> self(this);
    const std::shared_ptr<TasbihRepository> repository = m_repository;
    const std::shared_ptr<TasbihDialogs> dialogs = m_dialogs;
    QCoro::Task<std::optional<bool>> asking =
        dialogs->confirm(deleteCategoryTitle(category), deleteCategoryMessage(itemIds.size()));
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!self || confirmed != true)
        co_return;
    // Items go before their category: if a delete fails, the exception ends the run with the
    // category still stored, and the items left in it keep their heading.
    for (const QString &itemId : itemIds)
        co_await repository->deleteItem(itemId);
    if (!self)
        co_return;
    // Taken from the current list after the waits, not from before the question, so categories
    // loaded meanwhile are kept. The whole list is written back without this id.
    QList<TasbihCategory> remaining = m_categories;
    remaining.removeIf([&id](const TasbihCategory &stored) { return stored.id == id; });
    co_await repository->saveCategories(std::move(remaining));
    if (!self)
        co_return;
    co_await loadData();
    if (self)
        m_haptics->mediumImpact();
}

// The form gets a copy of the categories as they are now and the model as its parent; openForm
// disposes of it when the dialog closes.
TasbihForm *TasbihManagementViewModel::newItemForm(std::optional<TasbihItem> editing)
{
    return new TasbihItemForm(m_repository, m_haptics, m_clock, m_categories, std::move(editing), this);
}

TasbihForm *TasbihManagementViewModel::newCategoryForm(std::optional<TasbihCategory> editing)
{
    return new TasbihCategoryForm(m_repository, m_haptics, m_clock, std::move(editing), this);
}

// Takes over the form: it is released once its dialog has closed, saved or not, and the lists are
// reloaded only after a save.
QCoro::Task<> TasbihManagementViewModel::openForm(TasbihForm *form)
{
    QPointer<TasbihManagementViewModel> self(this);
    QPointer<TasbihForm> shown(form);
    const std::shared_ptr<TasbihDialogs> dialogs = m_dialogs;
    const bool saved = co_await dialogs->openForm(form);
    // The form may already have gone with its parent, hence the check. Deletion is deferred
    // because saveNow closes the dialog and then still uses the form to clear its saving flag.
    if (shown)
        shown->deleteLater();
    if (self && saved)
        co_await loadData();
}

void TasbihManagementViewModel::reload() { spawnGuarded(QStringLiteral("tasbih management load failed"), loadData()); }

void TasbihManagementViewModel::toggleItem(const QString &id)
{
    user_action::spawn(QStringLiteral("tasbih toggle failed"), toggleItemEnabled(id));
}

void TasbihManagementViewModel::deleteItem(const QString &id)
{
    user_action::spawn(QStringLiteral("tasbih delete failed"), confirmDeleteItem(id));
}

void TasbihManagementViewModel::deleteCategory(const QString &id)
{
    user_action::spawn(QStringLiteral("tasbih category delete failed"), confirmDeleteCategory(id));
}

// An id that is no longer listed does nothing. The form receives a copy of the item, so a later
// reload cannot change what is being edited.
void TasbihManagementViewModel::editItem(const QString &id)
{
    if (const TasbihItem *item = findItem(id))
        user_action::spawn(QStringLiteral("tasbih edit failed"), openForm(newItemForm(*item)));
}

void TasbihManagementViewModel::editCategory(const QString &id)
{
    if (const TasbihCategory *category = findCategory(id))
        user_action::spawn(QStringLiteral("tasbih category edit failed"), openForm(newCategoryForm(*category)));
}

void TasbihManagementViewModel::add()
{
    // Called without a record to edit, both makers give an empty add form.
    TasbihForm *form = m_currentTab == kItemsTab ? newItemForm() : newCategoryForm();
    user_action::spawn(QStringLiteral("tasbih add failed"), openForm(form));
}

// These names are the ones asked for at run time: TasbihItemForm::route returns "TasbihItemDialog"
// and PhoneTasbihDialogs::confirm asks for "TasbihConfirmDialog". A renamed route has to change in
// both places.
MIQVERA_PHONE_ROUTE(Page, "TasbihManagementScreen", "qrc:/Miqvera/ui/features/tasbih/views/TasbihManagementScreen.qml")
MIQVERA_PHONE_ROUTE(Dialog, "TasbihConfirmDialog", "qrc:/Miqvera/ui/features/tasbih/views/TasbihConfirmDialog.qml")
MIQVERA_PHONE_ROUTE(Dialog, "TasbihItemDialog", "qrc:/Miqvera/ui/features/tasbih/views/TasbihItemDialog.qml")
MIQVERA_PHONE_ROUTE(Dialog, "TasbihCategoryDialog", "qrc:/Miqvera/ui/features/tasbih/views/TasbihCategoryDialog.qml")

#include "moc_tasbih_management_view_model.cpp"
